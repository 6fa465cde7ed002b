// The target picker of "Translate / Duplicate": the loaded database systems by name, the model's own
// marked; OK with one chosen.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;
class TSchema;
class TSchemaRegistry;

class TfrmTranslateTarget : public QDialog {
    Q_OBJECT
public:
    TfrmTranslateTarget(const TSchemaRegistry& Registry, const TSchema* Current, QWidget* Parent = nullptr);

    TSchema* Selected() const;
    QListWidget* List() const { return lbSchemas; }

private:
    QListWidget* lbSchemas;
    std::vector<TSchema*> FSchemas;
};
