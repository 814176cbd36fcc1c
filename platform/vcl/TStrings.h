#pragma once
// An abstract list of texts. Descendants store the texts; this class gives the operations every
// list shares. BeginUpdate/EndUpdate bracket a series of changes: descendants hear through
// SetUpdateState when the first BeginUpdate starts and the last EndUpdate ends one.

#include "vcl/System.h"

class TStrings
{
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    virtual int Count() const = 0;

    // The text at an index (EStringListError outside 0..Count()-1).
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& text) { Put(index, text); }

    // Appends a text; returns its index.
    virtual int Add(const String& text);
    virtual void Insert(int index, const String& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Index of the first text equal to `text` ignoring ASCII case, or -1.
    virtual int IndexOf(const String& text) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& text);
    virtual void SetUpdateState(bool /*updating*/) {}

    // Raises EStringListError for a bad index.
    [[noreturn]] static void ListIndexError(int index);

private:
    int FUpdateCount = 0;
};
