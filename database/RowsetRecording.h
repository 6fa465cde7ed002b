// Recorded answers to rowset requests: the catalog readers of systems that cannot run here are tested
// on them, and a live source can record them. A recording is a JSON file
//   {"system": "...", "queries": [{"key": "...", "binds": [...], "sql": "...",
//                                  "fields": [...], "rows": [[...], ...]}]}
// matched by key and bound values; a text too long or too exact for a JSON number is a string.
#pragma once

#include "Rowset.h"

#include <QString>
#include <vector>

class TRowsetRecording {
public:
    struct TEntry {
        TRowsetRequest Request;
        TRowset Rowset;
    };

    static TRowsetRecording Load(const QString& FileName); // raises EntivaError naming the file
    void Save(const QString& FileName) const;              // whole or not at all

    void Add(const TRowsetRequest& Request, const TRowset& Rowset);
    const TRowset* Find(const TRowsetRequest& Request) const;
    const std::vector<TEntry>& Entries() const { return FEntries; }

    QString FSystem;

private:
    std::vector<TEntry> FEntries;
};

// Runs every request on Live and records request and answer.
class TRecordingSource : public TRowsetSource {
public:
    TRecordingSource(TRowsetSource& Live, TRowsetRecording& Into) : FLive(Live), FInto(Into) {}
    TRowset Open(const TRowsetRequest& Request) override;
    QString Driver() const override { return FLive.Driver(); }

private:
    TRowsetSource& FLive;
    TRowsetRecording& FInto;
};

// Answers from a recording; a request it has no answer for is an error naming the query. Every
// request is kept, so a test can check the SQL the reader sent.
class TReplaySource : public TRowsetSource {
public:
    TReplaySource(const TRowsetRecording& Recording, QString Driver)
        : FRecording(Recording), FDriver(std::move(Driver)) {}
    TRowset Open(const TRowsetRequest& Request) override;
    QString Driver() const override { return FDriver; }
    const std::vector<TRowsetRequest>& Requests() const { return FRequests; }

private:
    const TRowsetRecording& FRecording;
    QString FDriver;
    std::vector<TRowsetRequest> FRequests;
};

// Sends requests whose key starts with one of Prefixes to First, all others to Second: a reader that
// shares most queries with a system that runs here can run those live and the rest replayed.
class TSplitSource : public TRowsetSource {
public:
    TSplitSource(TRowsetSource& First, QStringList Prefixes, TRowsetSource& Second)
        : FFirst(First), FPrefixes(std::move(Prefixes)), FSecond(Second) {}
    TRowset Open(const TRowsetRequest& Request) override;
    QString Driver() const override { return FSecond.Driver(); }

private:
    TRowsetSource& FFirst;
    QStringList FPrefixes;
    TRowsetSource& FSecond;
};
