#pragma once
// An owning list of record pointers over the class library's TList: records are added at the
// end and read by position; the list frees every record it still holds when it is cleared or
// destroyed. Positions outside the list give null or do nothing; they never raise.

#include "vcl/TList.h"

template <class T>
class QELSafeList
{
public:
    QELSafeList() = default;
    ~QELSafeList() { Clear(); }
    QELSafeList(const QELSafeList&) = delete;
    QELSafeList& operator=(const QELSafeList&) = delete;

    // Takes ownership; the record's position.
    int Add(T* record) { return FList.Add(record); }
    // The record at the position (lent, not handed over); null outside the list.
    T* Get(int position) const { return InRange(position) ? static_cast<T*>(FList.Items(position)) : nullptr; }
    int Count() const { return FList.Count(); }

    // Frees the record at the position and stores the given one there.
    void Put(int position, T* record)
    {
        if (!InRange(position))
            return;
        delete static_cast<T*>(FList.Items(position));
        FList.Put(position, record);
    }
    // Frees the record at the position and removes it.
    void Delete(int position)
    {
        if (!InRange(position))
            return;
        T* record = static_cast<T*>(FList.Items(position));
        FList.Delete(position);
        delete record;
    }
    // Frees the records for which Which holds and removes them in one pass; the others keep their
    // order.
    template <class Predicate>
    void DeleteIf(Predicate Which)
    {
        for (int i = 0; i < FList.Count(); ++i)
            if (T* record = static_cast<T*>(FList.Items(i)); record && Which(static_cast<const T*>(record)))
            {
                FList.Put(i, nullptr);
                delete record;
            }
        FList.Pack();
    }
    // Frees every record and empties the list.
    void Clear()
    {
        for (int i = 0; i < FList.Count(); ++i)
            delete static_cast<T*>(FList.Items(i));
        FList.Clear();
    }

private:
    bool InRange(int position) const { return position >= 0 && position < FList.Count(); }

    TList FList;
};
