#pragma once
// One declarative table per skin record kind: the kind's own keys in reading order, each with its
// value form, its default and the record field it fills, plus the writing order where it differs.
// A record's LoadFromFile runs its base's load and then its table's Load; SaveToFile likewise.
// Each record's file keeps its table (`Keys`, of type `T`) in a namespace named after the record
// (bevel_keys, ...), so the tables of files compiled in one batch stay apart.

#include "skin/SkinIniValues.h"
#include "skin/SkinTypes.h"
#include "vcl/TCustomIniFile.h"

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <variant>
#include <vector>

template <class T>
class TspSkinKeyTable
{
public:
    using TMember =
        std::variant<RECT T::*, POINT T::*, int T::*, bool T::*, TspFontStyles T::*, String T::*, TspStretchType T::*>;

    struct TKey
    {
        const char* Name;
        TMember Member;
        int IntDefault = 0;
        const char* TextDefault = "";
    };

    static TKey Rect(const char* Name, RECT T::*M) { return {Name, M}; }
    static TKey Point(const char* Name, POINT T::*M) { return {Name, M}; }
    // Integers and colours share one form: decimal, or hexadecimal after "$", "0x" or "0X".
    static TKey Int(const char* Name, int T::*M, int Default = 0) { return {Name, M, Default}; }
    static TKey Bool(const char* Name, bool T::*M) { return {Name, M}; }
    static TKey Styles(const char* Name, TspFontStyles T::*M) { return {Name, M}; }
    static TKey Text(const char* Name, String T::*M, const char* Default = "") { return {Name, M, 0, Default}; }
    static TKey Stretch(const char* Name, TspStretchType T::*M) { return {Name, M}; }

    // WriteOrder names every key of the table once; empty means the reading order.
    TspSkinKeyTable(std::initializer_list<TKey> Keys, std::initializer_list<const char*> WriteOrder = {}) : FKeys(Keys)
    {
        for (const char* Name : WriteOrder)
        {
            size_t I = 0;
            while (I < FKeys.size() && std::strcmp(FKeys[I].Name, Name) != 0)
                ++I;
            if (I == FKeys.size())
                throw std::logic_error(std::string("skin key table: unknown key in write order: ") + Name);
            FWriteOrder.push_back(I);
        }
        if (FWriteOrder.empty())
            for (size_t I = 0; I < FKeys.size(); ++I)
                FWriteOrder.push_back(I);
        if (FWriteOrder.size() != FKeys.size())
            throw std::logic_error("skin key table: write order does not name every key");
    }

    const std::vector<TKey>& Keys() const { return FKeys; }

    void Load(T& Record, const TCustomIniFile* IniFile, const String& Section) const
    {
        for (const TKey& Key : FKeys)
            LoadKey(Record, Key, IniFile, Section);
    }

    void Save(const T& Record, TCustomIniFile* IniFile, const String& Section) const
    {
        for (size_t I : FWriteOrder)
            SaveKey(Record, FKeys[I], IniFile, Section);
    }

private:
    template <class... F>
    struct TOverload : F...
    {
        using F::operator()...;
    };
    template <class... F>
    TOverload(F...) -> TOverload<F...>;

    static void LoadKey(T& R, const TKey& K, const TCustomIniFile* Ini, const String& S)
    {
        std::visit(TOverload{
                       [&](RECT T::*M) { R.*M = ReadRect(Ini, S, K.Name); },
                       [&](POINT T::*M) { R.*M = ReadPoint(Ini, S, K.Name); },
                       [&](int T::*M) { R.*M = Ini->ReadInteger(S, K.Name, K.IntDefault); },
                       [&](bool T::*M) { R.*M = ReadBoolean(Ini, S, K.Name); },
                       [&](TspFontStyles T::*M) { R.*M = ReadFontStyles(Ini, S, K.Name); },
                       [&](String T::*M) { R.*M = Ini->ReadString(S, K.Name, K.TextDefault); },
                       [&](TspStretchType T::*M) { R.*M = ReadStretchType(Ini, S, K.Name); },
                   },
                   K.Member);
    }

    static void SaveKey(const T& R, const TKey& K, TCustomIniFile* Ini, const String& S)
    {
        std::visit(TOverload{
                       [&](RECT T::*M) { WriteRect(Ini, S, K.Name, R.*M); },
                       [&](POINT T::*M) { WritePoint(Ini, S, K.Name, R.*M); },
                       [&](int T::*M) { Ini->WriteInteger(S, K.Name, R.*M); },
                       [&](bool T::*M) { WriteBoolean(Ini, S, K.Name, R.*M); },
                       [&](TspFontStyles T::*M) { WriteFontStyles(Ini, S, K.Name, R.*M); },
                       [&](String T::*M) { Ini->WriteString(S, K.Name, R.*M); },
                       [&](TspStretchType T::*M) { WriteStretchType(Ini, S, K.Name, R.*M); },
                   },
                   K.Member);
    }

    std::vector<TKey> FKeys;
    std::vector<size_t> FWriteOrder;
};
