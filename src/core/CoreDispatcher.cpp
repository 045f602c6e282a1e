// Multicast notifications between the page model and the windows: registering and firing them.

#include "CoreDispatcher.h"

#include "CoreServices.h"

#include <algorithm>

namespace DispatcherDetail {

void TEntryList::Remove(TEntry& entry)
{
    // A second removal of the same entry does nothing, which keeps the Inactive count right.
    if (!entry.Active)
        return;
    entry.Active = false;
    ++Inactive;
    // The entry's ID is dropped from its receiver's list. A receiver left with no active entries
    // loses its table slot.
    const auto found = ByReceiver.find(entry.Receiver);
    if (found != ByReceiver.end()) {
        found->removeOne(entry.ID);
        if (found->isEmpty())
            ByReceiver.erase(found);
    }
    // The list is compacted only when inactive entries are more than half. For example, with 10
    // entries, 6 inactive gives 12 > 10 and compacts. After this, Entry may no longer exist, but
    // entries still held by a running Fire survive through their shared pointers.
    if (Inactive * 2 > Entries.size()) {
        std::erase_if(Entries, [](const std::shared_ptr<TEntry>& entry) { return !entry->Active; });
        Inactive = 0;
    }
}

std::ptrdiff_t TEntryList::Find(std::uint64_t id) const
{
    // A binary search works because IDs are appended in ascending order and compaction keeps that
    // order.
    const auto it = std::lower_bound(Entries.begin(), Entries.end(), id,
                                     [](const std::shared_ptr<TEntry>& entry, std::uint64_t key) { return entry->ID < key; });
    // An inactive entry with the ID counts as not found.
    if (it == Entries.end() || (*it)->ID != id || !(*it)->Active)
        return -1;
    return it - Entries.begin();
}

} // namespace DispatcherDetail

TDispatcherToken::TDispatcherToken(TDispatcherToken&& other) noexcept
    : m_List(std::move(other.m_List)), m_Entry(std::move(other.m_Entry))
{
    other.m_List.reset();
    other.m_Entry.reset();
}

TDispatcherToken& TDispatcherToken::operator=(TDispatcherToken&& other) noexcept
{
    if (this != &other) {
        // This token's own registration is dropped before it takes the other token's.
        Reset();
        m_List = std::move(other.m_List);
        m_Entry = std::move(other.m_Entry);
        other.m_List.reset();
        other.m_Entry.reset();
    }
    return *this;
}

TDispatcherToken::~TDispatcherToken()
{
    Reset();
}

void TDispatcherToken::Reset()
{
    // If the list is gone, the dispatcher is gone and there is nothing to remove. The Active check
    // avoids removing the same entry twice.
    if (const auto list = m_List.lock()) {
        if (const auto entry = m_Entry.lock(); entry && entry->Active)
            list->Remove(*entry);
    }
    m_List.reset();
    m_Entry.reset();
}

bool TDispatcherToken::IsRegistered() const
{
    // Once the dispatcher is destroyed, this reports false even if a Fire's snapshot still keeps
    // the entry alive.
    if (const auto list = m_List.lock()) {
        const auto entry = m_Entry.lock();
        return entry && entry->Active;
    }
    return false;
}

TCoreDispatcher::TCoreDispatcher() : m_Entries(std::make_shared<DispatcherDetail::TEntryList>())
{
}

TCoreDispatcher::~TCoreDispatcher()
{
    // Entries a running Fire still holds must not be called after this.
    for (const auto& entry : m_Entries->Entries)
        entry->Active = false;
}

// Only the receiver's own IDs are searched, and each candidate's code is compared through Same.
int TCoreDispatcher::FindEntry(const void* receiver, const DispatcherDetail::TCodeBase& code) const
{
    const auto found = m_Entries->ByReceiver.constFind(receiver);
    if (found == m_Entries->ByReceiver.cend())
        return -1;
    for (const std::uint64_t id : *found) {
        const std::ptrdiff_t index = m_Entries->Find(id);
        if (index >= 0 && m_Entries->Entries[std::size_t(index)]->Code->Same(code))
            return int(index);
    }
    return -1;
}

// Turns a list index into a position among active entries. For example, with Entries [A, B
// inactive, C], index 2 gives 1.
int TCoreDispatcher::ActiveBefore(int index) const
{
    int count = 0;
    for (int i = 0; i < index; ++i)
        if (m_Entries->Entries[std::size_t(i)]->Active)
            ++count;
    return count;
}

TDispatcherToken TCoreDispatcher::AddEntry(void* receiver, std::unique_ptr<DispatcherDetail::TCodeBase> code)
{
    auto entry = std::make_shared<DispatcherDetail::TEntry>();
    // IDs start at 1, are never reused and only grow, which keeps Find's binary search valid.
    entry->ID = m_Entries->NextID++;
    entry->Receiver = receiver;
    entry->Code = std::move(code);
    m_Entries->Entries.push_back(entry);
    // The receiver's ID list is created on its first registration.
    m_Entries->ByReceiver[receiver].append(entry->ID);
    return TDispatcherToken(m_Entries, entry);
}

void TCoreDispatcher::DeleteEntry(int index)
{
    m_Entries->Remove(std::size_t(index));
}

// Each accessor reaches the dispatchers through TCoreServices::Instance() on every call.
TDisp_CompPositionUpdated& Disp_CompPositionUpdated() { return TCoreServices::Instance().Dispatchers().CompPositionUpdated; }
TDisp_CompRVGetCSS& Disp_CompRVGetCSS() { return TCoreServices::Instance().Dispatchers().CompRVGetCSS; }
TDisp_CompRVGetHTML& Disp_CompRVGetHTML() { return TCoreServices::Instance().Dispatchers().CompRVGetHTML; }
TDisp_CompCleanStylesOfRVStream& Disp_CompCleanStylesOfRVStream()
{
    return TCoreServices::Instance().Dispatchers().CompCleanStylesOfRVStream;
}
TDisp_CompText2RV& Disp_CompText2RV() { return TCoreServices::Instance().Dispatchers().CompText2RV; }
TDisp_LibListUpdated& Disp_LibListUpdated() { return TCoreServices::Instance().Dispatchers().LibListUpdated; }
TDisp_VEViewRectChanged& Disp_VEViewRectChanged() { return TCoreServices::Instance().Dispatchers().VEViewRectChanged; }
TDisp_ProgressShow& Disp_ProgressShow() { return TCoreServices::Instance().Dispatchers().ProgressShow; }
TDisp_ProgressHide& Disp_ProgressHide() { return TCoreServices::Instance().Dispatchers().ProgressHide; }
TDisp_ProgressChange& Disp_ProgressChange() { return TCoreServices::Instance().Dispatchers().ProgressChange; }
