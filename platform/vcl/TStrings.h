#pragma once
// An abstract list of texts, each with an optional object. Descendants store the texts; this class
// gives the operations every list shares: name=value pairs, comma- and delimiter-separated text,
// whole text with line breaks, files and streams. BeginUpdate/EndUpdate bracket a series of
// changes: descendants hear through SetUpdateState when the first BeginUpdate starts and the last
// EndUpdate ends one.

#include "vcl/TPersistent.h"

class TStream;

class TStrings : public TPersistent
{
public:
    virtual int Count() const = 0;

    // The text at an index (EStringListError outside 0..Count()-1).
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& text) { Put(index, text); }
    String operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    // Appends a text; returns its index.
    virtual int Add(const String& text);
    int AddObject(const String& text, TObject* object);
    void AddStrings(const TStrings* strings);
    virtual void Insert(int index, const String& text) = 0;
    void InsertObject(int index, const String& text, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);

    // Index of the first text equal to `text` (ignoring case unless the list says otherwise), or -1.
    virtual int IndexOf(const String& text) const;
    int IndexOfObject(const TObject* object) const;
    // Index of the first "name=value" entry with this name, or -1.
    virtual int IndexOfName(const String& name) const;

    // "name=value" entries: the name and value parts of an entry, and the value of a name
    // ("" when absent). Setting a value adds the entry or replaces its value; "" removes it.
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    String Values(const String& name) const;
    void SetValues(const String& name, const String& value);
    char NameValueSeparator = '=';

    // Entries separated by Delimiter, quoted with QuoteChar when they contain a delimiter, a quote,
    // a blank or a control character. When read, blanks separate entries too unless
    // StrictDelimiter. CommaText is the same with ',' and '"' and without StrictDelimiter.
    String DelimitedText() const;
    void SetDelimitedText(const String& value);
    String CommaText() const;
    void SetCommaText(const String& value);
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;

    // The entries, each followed by LineBreak. Setting splits on "\r\n", "\n" or "\r".
    String Text() const;
    void SetText(const String& value);
    String LineBreak = "\n";

    // UTF-8 text (a byte-order mark is skipped when read). Files are replaced atomically.
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName) const;
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;

    // Same texts in the same order.
    bool Equals(const TStrings* strings) const;
    // Copies the texts and objects of another list.
    void Assign(TPersistent* source) override;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& text);
    virtual TObject* GetObject(int /*index*/) const { return nullptr; }
    virtual void PutObject(int /*index*/, TObject* /*object*/) {}
    virtual void SetUpdateState(bool /*updating*/) {}
    // Compares two texts the way this list does (ignoring ASCII case here).
    virtual int CompareStrings(const String& s1, const String& s2) const;

    // Raises EStringListError for a bad index.
    [[noreturn]] static void ListIndexError(int index);

private:
    String DelimitedTextWith(char delimiter, char quote) const;
    void SetDelimitedTextWith(const String& value, char delimiter, char quote, bool strict);

    int FUpdateCount = 0;
};
