#pragma once

// Multicast notifications between the page model and the windows, which must not know each other.

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

class QBuffer;
class QObject;
class TVEComponent;
class TVLAction;
class TVLActionLibrary;

// Multicast notifications between the page model and the windows, which must not know each
// other's classes: a receiver registers one of its methods, Fire calls every registered method in
// registration order. Not Qt signals, so that a handler's exception reaches the caller of Fire.

namespace DispatcherDetail {

struct TCodeBase
{
    virtual ~TCodeBase() = default;
    virtual bool Same(const TCodeBase& other) const = 0;
};

struct TEntry
{
    std::uint64_t ID = 0;
    void* Receiver = nullptr;
    std::unique_ptr<TCodeBase> Code;
    bool Active = true; // false once unregistered, also while a Fire still holds the entry
};

// The registrations in the order made (IDs ascending). An unregistered entry stays, inactive,
// until the inactive ones outnumber the others: thousands of receivers leaving in any order then
// cost no search and no shift each.
struct TEntryList
{
    std::vector<std::shared_ptr<TEntry>> Entries;
    std::uint64_t NextID = 1;
    std::size_t Inactive = 0;
    // The IDs of each receiver's active entries, so that a registration is found without a scan.
    // Kept in the table itself, without a node per registration: a page of many panels registers
    // thousands at once, and a table of nodes walks every one of them each time it grows.
    QHash<const void*, QVarLengthArray<std::uint64_t, 1>> ByReceiver;

    void Remove(std::size_t index) { Remove(*Entries[index]); }
    // Entry is one of Entries; it may be destroyed when the inactive ones are dropped at the end.
    void Remove(TEntry& entry);
    // The index of the active entry with that ID, or -1.
    std::ptrdiff_t Find(std::uint64_t id) const;
    std::size_t ActiveCount() const { return Entries.size() - Inactive; }
};

} // namespace DispatcherDetail

// Holds one registration and unregisters it when destroyed or reset, so a destroyed receiver is
// never called. Empty when the registration was refused; harmless once the dispatcher is gone.
class TDispatcherToken
{
public:
    TDispatcherToken() = default;
    TDispatcherToken(TDispatcherToken&& other) noexcept;
    TDispatcherToken& operator=(TDispatcherToken&& other) noexcept;
    TDispatcherToken(const TDispatcherToken&) = delete;
    TDispatcherToken& operator=(const TDispatcherToken&) = delete;
    ~TDispatcherToken();

    void Reset();
    bool IsRegistered() const;

private:
    friend class TCoreDispatcher;
    TDispatcherToken(std::weak_ptr<DispatcherDetail::TEntryList> list, std::weak_ptr<DispatcherDetail::TEntry> entry)
        : m_List(std::move(list)), m_Entry(std::move(entry)) {}

    std::weak_ptr<DispatcherDetail::TEntryList> m_List;
    // The entry itself rather than its ID: thousands of tokens reset together then search nothing.
    std::weak_ptr<DispatcherDetail::TEntry> m_Entry;
};

// The untyped part of every dispatcher: the registered entries (receiver and method) in order.
class TCoreDispatcher
{
public:
    TCoreDispatcher();
    ~TCoreDispatcher();
    TCoreDispatcher(const TCoreDispatcher&) = delete;
    TCoreDispatcher& operator=(const TCoreDispatcher&) = delete;

    int Count() const { return int(m_Entries->ActiveCount()); }

protected:
    // The entry's index in the list (unregistered entries may still sit before it), or -1.
    int FindEntry(const void* receiver, const DispatcherDetail::TCodeBase& code) const;
    // How many active entries come before the list index.
    int ActiveBefore(int index) const;
    TDispatcherToken AddEntry(void* receiver, std::unique_ptr<DispatcherDetail::TCodeBase> code);
    void DeleteEntry(int index);
    // The entries as they stand when a Fire starts: later registrations wait for the next Fire,
    // entries unregistered meanwhile are skipped.
    std::vector<std::shared_ptr<DispatcherDetail::TEntry>> Snapshot() const { return m_Entries->Entries; }

private:
    std::shared_ptr<DispatcherDetail::TEntryList> m_Entries;
};

// A dispatcher whose handlers are methods void (Args...) of their receivers.
template <typename... Args>
class TCoreDispatcherOf : public TCoreDispatcher
{
    struct TCode : DispatcherDetail::TCodeBase
    {
        virtual void Call(void* receiver, Args... args) const = 0;
    };

    template <typename C>
    struct TMemberCode final : TCode
    {
        explicit TMemberCode(void (C::*method)(Args...)) : Method(method) {}
        bool Same(const DispatcherDetail::TCodeBase& other) const override
        {
            const auto* code = dynamic_cast<const TMemberCode*>(&other);
            return code && code->Method == Method;
        }
        void Call(void* receiver, Args... args) const override { (static_cast<C*>(receiver)->*Method)(args...); }

        void (C::*Method)(Args...);
    };

public:
    // Adds the handler unless it is empty or already registered (then the token is empty).
    template <typename R, typename C>
    [[nodiscard]] TDispatcherToken Register(R* receiver, void (C::*method)(Args...))
    {
        if (receiver && method && Find(receiver, method) >= 0)
            return {};
        return RegisterNew(receiver, method);
    }

    // The same for a receiver being constructed, which cannot have registered anything yet: no
    // search of the receivers (a page builds many components, each with its registrations).
    template <typename R, typename C>
    [[nodiscard]] TDispatcherToken RegisterNew(R* receiver, void (C::*method)(Args...))
    {
        static_assert(std::is_base_of_v<C, R>, "the method must belong to the receiver's class");
        if (!receiver || !method)
            return {};
        return AddEntry(static_cast<C*>(receiver), std::make_unique<TMemberCode<C>>(method));
    }

    template <typename R, typename C>
    void Unregister(R* receiver, void (C::*method)(Args...))
    {
        const int index = Find(receiver, method);
        if (index >= 0)
            DeleteEntry(index);
    }

    // Index of the handler in registration order, or -1.
    template <typename R, typename C>
    int Find(R* receiver, void (C::*method)(Args...)) const
    {
        if (!receiver || !method)
            return -1;
        const int index = FindEntry(static_cast<C*>(receiver), TMemberCode<C>(method));
        return index < 0 ? -1 : ActiveBefore(index);
    }

protected:
    // Calls every handler in registration order, running beforeEach just before each call.
    template <typename Before>
    void FireEach(Before&& beforeEach, Args... args)
    {
        for (const auto& entry : Snapshot()) {
            if (!entry->Active)
                continue;
            beforeEach();
            static_cast<const TCode&>(*entry->Code).Call(entry->Receiver, args...);
        }
    }
    void FireEach(Args... args)
    {
        FireEach([] {}, args...);
    }
};

// The sender of a rich-text request: a Text component or a Text action.
using TRichTextSender = std::variant<TVEComponent*, TVLAction*>;

// A component's position or size has been changed by the user.
class TDisp_CompPositionUpdated : public TCoreDispatcherOf<TVEComponent*>
{
public:
    void Fire(TVEComponent* component) { FireEach(component); }
};

// Asks for the style sheet that the rich text of the page's Text components needs; Library is the
// one whose actions the page's events refer to (the export's), for the rich text of Text actions.
class TDisp_CompRVGetCSS
    : public TCoreDispatcherOf<TVEComponent*, TVLActionLibrary*, const QList<TVEComponent*>&, QString&>
{
public:
    void Fire(TVEComponent* page, TVLActionLibrary* library, const QList<TVEComponent*>& textComponents, QString& css)
    {
        css.clear();
        FireEach([&css] { css.clear(); }, page, library, textComponents, css);
    }
};

// Asks for the HTML body of a rich text; path is the export folder, empty for in-memory output.
class TDisp_CompRVGetHTML : public TCoreDispatcherOf<TRichTextSender, QBuffer*, const QString&, QString&>
{
public:
    void Fire(TRichTextSender sender, QBuffer* stream, const QString& path, QString& html)
    {
        html.clear();
        FireEach([&html] { html.clear(); }, sender, stream, path, html);
    }
};

// Asks that the stream's rich-text styles be mapped onto the shared style table and the stream rewritten.
class TDisp_CompCleanStylesOfRVStream : public TCoreDispatcherOf<TRichTextSender, QBuffer*>
{
public:
    void Fire(TRichTextSender sender, QBuffer* stream) { FireEach(sender, stream); }
};

// Asks that plain text become the rich text of a Text component or Text action.
class TDisp_CompText2RV : public TCoreDispatcherOf<TRichTextSender, const QString&, const QString&,
                                                   const QString&, int, std::uint32_t, bool, bool>
{
public:
    void Fire(TRichTextSender component, const QString& text, const QString& alignment, const QString& fontName,
              int size, std::uint32_t color, bool bold, bool italic)
    {
        FireEach(component, text, alignment, fontName, size, color, bold, italic);
    }
};

// The image and Flash library has gained, lost or changed an item; the sender is the window.
class TDisp_LibListUpdated : public TCoreDispatcherOf<QObject*>
{
public:
    void Fire(QObject* senderForm) { FireEach(senderForm); }
};

// The design view was scrolled or resized; every handler gets the same copy of the rectangle.
class TDisp_VEViewRectChanged : public TCoreDispatcherOf<const QRect&>
{
public:
    void Fire(QRect rect) { FireEach(rect); }
};

// Show the progress window.
class TDisp_ProgressShow : public TCoreDispatcherOf<>
{
public:
    void Fire() { FireEach(); }
};

// Hide the progress window.
class TDisp_ProgressHide : public TCoreDispatcherOf<>
{
public:
    void Fire() { FireEach(); }
};

// A long operation's description, the current step's caption and the bar's position and maximum.
class TDisp_ProgressChange
    : public TCoreDispatcherOf<const void*, const QString&, const QString&, int, int>
{
public:
    void Fire(const void* sender, const QString& description, const QString& stepCaption, int position, int max)
    {
        FireEach(sender, description, stepCaption, position, max);
    }
};

// The ten dispatchers of one run, made in this order; owned by TCoreServices.
class TCoreDispatchers
{
public:
    TDisp_CompPositionUpdated CompPositionUpdated;
    TDisp_CompRVGetCSS CompRVGetCSS;
    TDisp_CompRVGetHTML CompRVGetHTML;
    TDisp_CompCleanStylesOfRVStream CompCleanStylesOfRVStream;
    TDisp_CompText2RV CompText2RV;
    TDisp_LibListUpdated LibListUpdated;
    TDisp_VEViewRectChanged VEViewRectChanged;
    TDisp_ProgressShow ProgressShow;
    TDisp_ProgressHide ProgressHide;
    TDisp_ProgressChange ProgressChange;
};

// The running program's dispatchers (TCoreServices must exist).
TDisp_CompPositionUpdated& Disp_CompPositionUpdated();
TDisp_CompRVGetCSS& Disp_CompRVGetCSS();
TDisp_CompRVGetHTML& Disp_CompRVGetHTML();
TDisp_CompCleanStylesOfRVStream& Disp_CompCleanStylesOfRVStream();
TDisp_CompText2RV& Disp_CompText2RV();
TDisp_LibListUpdated& Disp_LibListUpdated();
TDisp_VEViewRectChanged& Disp_VEViewRectChanged();
TDisp_ProgressShow& Disp_ProgressShow();
TDisp_ProgressHide& Disp_ProgressHide();
TDisp_ProgressChange& Disp_ProgressChange();
