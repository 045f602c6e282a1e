#pragma once

// The index from IDs to the components of one tree, kept up to date by the editor's own changes.

#include "VEComponentBase.h"

#include <QString>

#include <cstddef>
#include <limits>
#include <vector>

// IDs to the components of one tree, built by a walk in the order of FindByID (the first match
// wins) and kept up to date by the editor's own additions and deletions. Entries are trusted only
// while no component has been destroyed behind the index's back (TVEComponent::DestroyedCount),
// and a hit is checked against the component's current ID and root; anything else walks the tree
// again. Each component has at most one key.
//
// One open-addressed table by the characters of the ID; deletions move entries by hashes kept in
// the table, never by reading another component's key. The table owns no string: an entry's key is
// its component's m_IndexKey, read only while the index is in sync (every component alive).
class TVEIDIndex
{
public:
    TVEComponent* Find(TVEComponent* root, const QString& id);

    // A component the editor has just added (or re-keyed by assigning a snapshot).
    void Insert(TVEComponent& component);

    // Destroys a childless component through Destroy and keeps the index valid when that was the
    // only component destroyed.
    template <typename F>
    void Destroying(TVEComponent& component, F destroy)
    {
        const bool inSync = InSync() && component.Children().IsEmpty();
        Forget(component);
        const quint64 before = TVEComponent::DestroyedCount();
        destroy();
        if (inSync && TVEComponent::DestroyedCount() == before + 1)
            m_Stamp = TVEComponent::DestroyedCount();
    }

    void Invalidate();

    // Walks of the tree so far: while no component is destroyed behind its back, the index finds
    // every component it was told of without one.
    quint64 Rebuilds() const { return m_Rebuilds; }

private:
    struct TTextSlot
    {
        size_t Hash = 0;
        TVEComponent* Component = nullptr;
    };

    bool InSync() const { return m_Stamp == TVEComponent::DestroyedCount(); }
    void Remember(const QString& id, TVEComponent* c);
    void Forget(TVEComponent& component);
    void Rebuild(TVEComponent& root);
    // Files Component under its ID. A component that holds that key already loses it when Replace
    // is set; otherwise Component stays unfiled.
    void File(TVEComponent& component, size_t hash, bool replace);
    void Reserve(size_t count);
    void Clear();

    TVEComponent* FindByText(const QString& id, size_t hash) const;
    void EraseText(size_t slot);

    std::vector<TTextSlot> m_Text;
    size_t m_TextCount = 0;
    // The component found when last asked, and where the characters asked for lay; nullptr once the
    // tables change. The address is only compared, never read: holding a copy of the key would
    // update its reference count at each lookup, in memory that may be far from the caches.
    TVEComponent* m_Last = nullptr;
    const QChar* m_LastData = nullptr;
    qsizetype m_LastSize = 0;
    quint64 m_Stamp = std::numeric_limits<quint64>::max();
    quint64 m_Rebuilds = 0;
};
