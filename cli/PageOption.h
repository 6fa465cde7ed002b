// The page a command works on: --page NAME (compared without regard to case), else the main page.
#pragma once

class CliArgs;
class TDbDesigner;
class TDesignPage;

// Raises UsageError when the model has no page of that name.
TDesignPage& PageNamed(TDbDesigner& Designer, const CliArgs& Args);
