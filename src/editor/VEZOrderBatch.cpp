// Z-order writes to the children of one parent, replayed on a linked copy and applied together.

#include "VEZOrderBatch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// Labels start this far apart (for the number of entries), and a run of entries put one after
// the other steps at most this much, so that many fit before the labels run out.
std::uint64_t Spacing(size_t count)
{
    return (std::uint64_t(1) << 62) / (std::uint64_t(count) + 1);
}

constexpr std::uint64_t RunStep = std::uint64_t(1) << 20;

} // namespace

TVEZOrderBatch::TVEZOrderBatch(const std::vector<TVEComponent*>& children)
    : m_Items(children), m_Prev(children.size()), m_Next(children.size()), m_Label(children.size())
{
    const int count = int(children.size());
    m_Slots.reserve(count);
    const std::uint64_t spacing = Spacing(children.size());
    for (int i = 0; i < count; ++i) {
        m_Prev[size_t(i)] = i - 1;
        m_Next[size_t(i)] = i + 1 < count ? i + 1 : None;
        m_Label[size_t(i)] = spacing * std::uint64_t(i + 1);
        m_Slots.insert(children[size_t(i)], i);
    }
    m_First = count > 0 ? 0 : None;
    m_Last = count > 0 ? count - 1 : None;
    m_Cursor = m_First;
    m_CursorIndex = 0;
}

void TVEZOrderBatch::Move(TVEComponent* component, int value)
{
    const int slot = m_Slots.value(component, None);
    if (slot == None)
        return;
    const int count = int(m_Items.size());
    const int target = std::clamp(value, 0, count - 1);
    Unlink(slot);
    LinkBefore(slot, EntryAt(target));
    m_LastMoved = slot;
    m_Cursor = slot;
    m_CursorIndex = target;
}

std::vector<TVEComponent*> TVEZOrderBatch::Order() const
{
    std::vector<TVEComponent*> order;
    order.reserve(m_Items.size());
    for (int slot = m_First; slot != None; slot = m_Next[size_t(slot)])
        order.push_back(m_Items[size_t(slot)]);
    return order;
}

void TVEZOrderBatch::Unlink(int slot)
{
    // The cursor keeps its index: the entry after a cursor that leaves takes its place, and an
    // entry leaving from before the cursor (or the end) moves the cursor one down.
    if (m_Cursor == slot)
        m_Cursor = m_Next[size_t(slot)];
    else if (m_Cursor == None || m_Label[size_t(slot)] < m_Label[size_t(m_Cursor)])
        --m_CursorIndex;
    const int prev = m_Prev[size_t(slot)];
    const int next = m_Next[size_t(slot)];
    (prev == None ? m_First : m_Next[size_t(prev)]) = next;
    (next == None ? m_Last : m_Prev[size_t(next)]) = prev;
}

void TVEZOrderBatch::LinkBefore(int slot, int next)
{
    const auto between = [&](int before, int after) {
        const std::uint64_t low = before == None ? 0 : m_Label[size_t(before)];
        const std::uint64_t high = after == None ? std::numeric_limits<std::uint64_t>::max() : m_Label[size_t(after)];
        return std::pair{low, high};
    };
    const int prev = next == None ? m_Last : m_Prev[size_t(next)];
    auto [low, high] = between(prev, next);
    if (high - low < 2) {
        Relabel();
        std::tie(low, high) = between(prev, next);
    }
    // A run written toward the start steps down from the entry put in last, any other up from the
    // entry before: a long run then needs no new labels.
    const std::uint64_t step = std::min((high - low) / 2, RunStep);
    m_Label[size_t(slot)] = next != None && next == m_LastMoved ? high - step : low + step;
    m_Prev[size_t(slot)] = prev;
    m_Next[size_t(slot)] = next;
    (prev == None ? m_First : m_Next[size_t(prev)]) = slot;
    (next == None ? m_Last : m_Prev[size_t(next)]) = slot;
}

int TVEZOrderBatch::EntryAt(int index)
{
    // The entries linked now are all but the one being moved.
    const int linked = int(m_Items.size()) - 1;
    // From whichever of the first entry, the end and the cursor lies nearest.
    const int fromCursor = std::abs(index - m_CursorIndex);
    if (index < fromCursor) {
        m_Cursor = m_First;
        m_CursorIndex = 0;
    } else if (linked - index < fromCursor) {
        m_Cursor = None;
        m_CursorIndex = linked;
    }
    while (m_CursorIndex < index) {
        m_Cursor = m_Next[size_t(m_Cursor)];
        ++m_CursorIndex;
    }
    while (m_CursorIndex > index) {
        m_Cursor = m_Cursor == None ? m_Last : m_Prev[size_t(m_Cursor)];
        --m_CursorIndex;
    }
    return m_Cursor;
}

void TVEZOrderBatch::Relabel()
{
    const std::uint64_t spacing = Spacing(m_Items.size());
    std::uint64_t label = 0;
    for (int slot = m_First; slot != None; slot = m_Next[size_t(slot)]) {
        label += spacing;
        m_Label[size_t(slot)] = label;
    }
}
