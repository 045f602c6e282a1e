/*
 * Keeps each dispatcher's callbacks in a shared entry list and hands out tokens that remove their
 * entry by ID when reset, moved over or destroyed. A token holds the list only weakly, so once the
 * dispatcher is gone its Reset and IsRegistered find nothing and do nothing. Entries are shared
 * and carry an Active flag that every removal and the dispatcher's destructor clear, so whoever
 * still holds an entry can tell it no longer counts. The Disp_ functions reach the dispatchers
 * kept by the services instance.
 */
#include "CoreDispatcher.h"

#include "CoreServices.h"

namespace DispatcherDetail {

// Active is cleared before erasing, so a copy of the entry held elsewhere sees it as removed; the
// index must be in range.
void TEntryList::Remove(std::size_t index)
{
    Entries[index]->Active = false;
    Entries.erase(Entries.begin() + std::ptrdiff_t(index));
}

} // namespace DispatcherDetail

// The moved-from token is left with no list and ID 0, so its destructor removes nothing.
TDispatcherToken::TDispatcherToken(TDispatcherToken&& other) noexcept
    : m_List(std::move(other.m_List)), m_EntryID(other.m_EntryID)
{
    other.m_List.reset();
    other.m_EntryID = 0;
}

TDispatcherToken& TDispatcherToken::operator=(TDispatcherToken&& other) noexcept
{
    // Self-move is skipped; otherwise this token's own entry is removed first, then the other's is
    // taken over.
    if (this != &other) {
        Reset();
        m_List = std::move(other.m_List);
        m_EntryID = other.m_EntryID;
        other.m_List.reset();
        other.m_EntryID = 0;
    }
    return *this;
}

TDispatcherToken::~TDispatcherToken()
{
    Reset();
}

void TDispatcherToken::Reset()
{
    // The entry is looked up by ID rather than by position, since earlier removals shift indices;
    // only the first match goes.
    if (const auto list = m_List.lock()) {
        for (std::size_t i = 0; i < list->Entries.size(); ++i) {
            if (list->Entries[i]->ID == m_EntryID) {
                list->Remove(i);
                break;
            }
        }
    }
    m_List.reset();
    m_EntryID = 0;
}

bool TDispatcherToken::IsRegistered() const
{
    if (const auto list = m_List.lock()) {
        for (const auto& entry : list->Entries)
            if (entry->ID == m_EntryID)
                return true;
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

int TCoreDispatcher::FindEntry(const void* receiver, const DispatcherDetail::TCodeBase& code) const
{
    const auto& entries = m_Entries->Entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->Receiver == receiver && entries[i]->Code->Same(code))
            return int(i);
    return -1;
}

TDispatcherToken TCoreDispatcher::AddEntry(void* receiver, std::unique_ptr<DispatcherDetail::TCodeBase> code)
{
    auto entry = std::make_shared<DispatcherDetail::TEntry>();
    // Each add takes the list's next ID, which its token later searches for.
    entry->ID = m_Entries->NextID++;
    entry->Receiver = receiver;
    entry->Code = std::move(code);
    m_Entries->Entries.push_back(entry);
    return TDispatcherToken(m_Entries, entry->ID);
}

void TCoreDispatcher::DeleteEntry(int index)
{
    m_Entries->Remove(std::size_t(index));
}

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
