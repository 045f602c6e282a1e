#pragma once

// Z-order writes to the children of one parent, replayed on a linked copy of their order and
// applied together: owns the copy, a cursor into it and the labels that order its entries.

#include <QHash>

#include <cstdint>
#include <vector>

class TVEComponent;

class TVEZOrderBatch
{
public:
    // Children in their order, as the parent holds them now.
    explicit TVEZOrderBatch(const std::vector<TVEComponent*>& children);

    // As SetZOrder would: the component leaves its place and takes index Value, clamped to the
    // children's range. A component the batch does not hold is ignored.
    void Move(TVEComponent* component, int value);

    // The children in the order the moves leave them.
    std::vector<TVEComponent*> Order() const;

private:
    static constexpr int None = -1;

    void Unlink(int slot);
    // Inserts Slot before Next (None: at the end).
    void LinkBefore(int slot, int next);
    // Walks the cursor to the entry at Index (None past the last one).
    int EntryAt(int index);
    void Relabel();

    std::vector<TVEComponent*> m_Items;
    std::vector<int> m_Prev;
    std::vector<int> m_Next;
    // Increasing along the list: tells which of two entries comes first without counting.
    std::vector<std::uint64_t> m_Label;
    QHash<const TVEComponent*, int> m_Slots;
    int m_First = None;
    int m_Last = None;
    // The last entry reached and its index: moves of a selection write neighbouring indices, so
    // each walk from it is short.
    int m_Cursor = None;
    int m_CursorIndex = 0;
    int m_LastMoved = None;
};
