// The index from IDs to the components of one tree, kept up to date by the editor's own changes.

#include "VEIDIndex.h"

#include "VEUtils.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace {

constexpr size_t MinSlots = 16;

// Equal keys mostly share their characters: then only the sizes and addresses are compared.
bool SameKey(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || QStringView(a) == QStringView(b));
}

// Qt's own seed: with seed 0 Qt skips its hash on the processor's AES instructions for a slower one.
size_t HashOf(const QString& id)
{
    return qHash(QStringView(id), QHashSeed::globalSeed());
}

// Fibonacci hashing: the top bits of the product spread keys whose low bits agree (addresses).
size_t Home(size_t hash, size_t slotCount)
{
    const int bits = std::countr_zero(slotCount);
    return size_t((quint64(hash) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Backward-shift deletion for linear probing: each following entry of the run moves into the hole
// unless its home lies cyclically after the hole. HomeOf gives an entry's home from the entry alone.
template <typename Slot, typename HomeOfSlot>
void EraseSlot(std::vector<Slot>& table, size_t slot, HomeOfSlot homeOf)
{
    const size_t mask = table.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; table[next].Component; next = (next + 1) & mask) {
        const size_t home = homeOf(table[next]);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            table[hole] = table[next];
            hole = next;
        }
    }
    table[hole] = Slot{};
}

// The entries of Table moved into SlotCount slots, each from the home HomeOf gives it there.
template <typename Slot, typename HomeOfSlot>
void Rehash(std::vector<Slot>& table, size_t slotCount, HomeOfSlot homeOf)
{
    std::vector<Slot> larger(slotCount);
    for (const Slot& entry : table) {
        if (!entry.Component)
            continue;
        size_t slot = homeOf(entry);
        while (larger[slot].Component)
            slot = (slot + 1) & (slotCount - 1);
        larger[slot] = entry;
    }
    table.swap(larger);
}

} // namespace

TVEComponent* TVEIDIndex::Find(TVEComponent* root, const QString& id)
{
    if (!root)
        return nullptr;
    if (InSync()) {
        // The steps of one component come one after the other: the entry found last is kept aside
        // and stands for the table's own as long as it is not changed. It is taken only for the
        // characters at the address asked last, which the component still holds there: the
        // address may since have been freed and reused for other characters.
        TVEComponent* c = nullptr;
        if (m_Last && m_LastData == id.constData() && m_LastSize == id.size() && SameKey(m_Last->ID(), id)) {
            c = m_Last;
        } else {
            c = FindByText(id, HashOf(id));
        }
        if (c && SameKey(c->ID(), id) && c->GetRoot() == root) {
            Remember(id, c);
            return c;
        }
    }
    Rebuild(*root);
    TVEComponent* c = FindByText(id, HashOf(id));
    Remember(id, c);
    return c;
}

void TVEIDIndex::Insert(TVEComponent& component)
{
    if (!InSync())
        return;
    Forget(component);
    File(component, HashOf(component.ID()), true);
}

void TVEIDIndex::Invalidate()
{
    Clear();
    m_Stamp = std::numeric_limits<quint64>::max();
}

void TVEIDIndex::Remember(const QString& id, TVEComponent* c)
{
    m_Last = c;
    m_LastData = id.constData();
    m_LastSize = id.size();
}

// The component's own record of its key stands for a table from components to keys: a stale
// record (left by a rebuild or a duplicate ID) names an entry of another component or none.
void TVEIDIndex::Forget(TVEComponent& component)
{
    m_Last = nullptr;
    if (component.m_IndexKey.isEmpty())
        return;
    // Out of sync the tables are rebuilt before they are read again, and they may name
    // destroyed components: they are left alone.
    if (InSync() && !m_Text.empty()) {
        const size_t mask = m_Text.size() - 1;
        for (size_t slot = Home(component.m_IndexHash, m_Text.size()); m_Text[slot].Component;
             slot = (slot + 1) & mask) {
            if (m_Text[slot].Component == &component) {
                EraseText(slot);
                break;
            }
        }
    }
    component.m_IndexKey.clear();
}

void TVEIDIndex::Rebuild(TVEComponent& root)
{
    ++m_Rebuilds;
    Clear();
    // The tree is gathered first, so that the tables are made large enough once.
    std::vector<TVEComponent*> all;
    const auto gather = [&all](auto& self, TVEComponent& c) -> void {
        for (TVEComponent* child : c.Children())
            self(self, *child);
        all.push_back(&c);
    };
    gather(gather, root);
    Reserve(all.size());
    // In the order of FindByID: the first keeps an ID held twice.
    for (TVEComponent* c : all)
        File(*c, HashOf(c->ID()), false);
    m_Stamp = TVEComponent::DestroyedCount();
}

void TVEIDIndex::File(TVEComponent& component, size_t hash, bool replace)
{
    Reserve(m_TextCount + 1);
    const QString& id = component.ID();
    const size_t mask = m_Text.size() - 1;
    size_t slot = Home(hash, m_Text.size());
    for (; m_Text[slot].Component; slot = (slot + 1) & mask) {
        TTextSlot& entry = m_Text[slot];
        if (entry.Hash != hash || !SameKey(entry.Component->m_IndexKey, id))
            continue;
        if (!replace) {
            component.m_IndexKey.clear();
            return;
        }
        // The component that held the key before loses its entry.
        entry.Component->m_IndexKey.clear();
        break;
    }
    if (!m_Text[slot].Component)
        ++m_TextCount;
    m_Text[slot] = {hash, &component};
    VEAssignShared(component.m_IndexKey, id);
    component.m_IndexHash = hash;
}

void TVEIDIndex::Reserve(size_t count)
{
    // At most half full: runs stay short.
    if (count * 2 <= m_Text.size())
        return;
    const size_t slotCount = std::max(MinSlots, std::bit_ceil(count * 2));
    Rehash(m_Text, slotCount, [slotCount](const TTextSlot& entry) { return Home(entry.Hash, slotCount); });
}

void TVEIDIndex::Clear()
{
    m_Last = nullptr;
    std::vector<TTextSlot>().swap(m_Text);
    m_TextCount = 0;
}

TVEComponent* TVEIDIndex::FindByText(const QString& id, size_t hash) const
{
    if (m_Text.empty())
        return nullptr;
    const size_t mask = m_Text.size() - 1;
    for (size_t slot = Home(hash, m_Text.size()); m_Text[slot].Component; slot = (slot + 1) & mask) {
        const TTextSlot& entry = m_Text[slot];
        if (entry.Hash == hash && SameKey(entry.Component->m_IndexKey, id))
            return entry.Component;
    }
    return nullptr;
}

void TVEIDIndex::EraseText(size_t slot)
{
    const size_t slotCount = m_Text.size();
    EraseSlot(m_Text, slot, [slotCount](const TTextSlot& entry) { return Home(entry.Hash, slotCount); });
    --m_TextCount;
}
