// The editor control's mouse: edit states, press, move and release, snapping, rubber band, lost focus.

#include "VisualEditor.h"

#include "VEAssert.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// What brings V onto the grid of size S: the remainder (with the sign of V) is taken off, or the
// rest of the cell is added when the remainder is over half the cell; exactly half goes down.
qint64 GridCorrection(qint64 v, int s)
{
    // The remainder keeps the sign of V, so a negative V always gets -m; with S = 8, V = 13 gives
    // m = 5 > 4 and a correction of +3 (to 16), while V = 12 gives m = 4, not over 4, and a
    // correction of -4 (to 8).
    const qint64 m = v % s;
    return m > s / 2 ? s - m : -m;
}

// The candidate with the smallest absolute value; the earliest one on a tie.
qint64 Nearest(std::initializer_list<qint64> candidates)
{
    qint64 best = *candidates.begin();
    for (qint64 c : candidates) {
        // The magnitudes are compared by hand, and the strict "<" keeps the earlier candidate when
        // two have the same distance.
        if ((c < 0 ? -c : c) < (best < 0 ? -best : best))
            best = c;
    }
    return best;
}

TPoint MakePoint(qint64 x, qint64 y)
{
    // Each coordinate is clamped to the 32-bit range, so sums that the callers build in qint64
    // cannot wrap when they are stored in a TPoint.
    return {VEClampToInt32(x), VEClampToInt32(y)};
}

TPoint ToPoint(const QPointF& p)
{
    // QPointF::toPoint rounds each coordinate to the nearest integer.
    const QPoint q = p.toPoint();
    return {q.x(), q.y()};
}

// The rectangle spanning two points, whichever way round they are.
TVERect Spanning(const TPoint& a, const TPoint& b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The common part of two rectangles; (0, 0, 0, 0) when they do not overlap.
TVERect Intersected(const TVERect& a, const TVERect& b)
{
    // The overlap keeps the larger of each left/top edge and the smaller of each right/bottom
    // edge; for example (0, 0, 10, 10) with (5, 5, 20, 20) gives (5, 5, 10, 10).
    const TVERect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                    std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TVERect() : r;
}

// Keeps R inside Area: cut to the area's size, then shifted right (down) when it starts before the
// area, else left (up) when it ends beyond it.
TVERect KeptInside(TVERect r, const TVERect& area)
{
    // The size is cut first, so the shift that follows can always fit R inside. For example, area
    // (0, 0, 100, 100) and R (90, 10, 120, 30): the width of 30 stays, the left edge of 90 is not
    // before 0, and the right edge of 120 is past 100, so R moves by -20 to (70, 10, 100, 30).
    if (r.Width() > area.Width())
        r.Right = r.Left + area.Width();
    if (r.Left < area.Left)
        r = r.Moved(area.Left - r.Left, 0);
    else if (r.Right > area.Right)
        r = r.Moved(area.Right - r.Right, 0);
    if (r.Height() > area.Height())
        r.Bottom = r.Top + area.Height();
    if (r.Top < area.Top)
        r = r.Moved(0, area.Top - r.Top);
    else if (r.Bottom > area.Bottom)
        r = r.Moved(0, area.Bottom - r.Bottom);
    return r;
}

// A copy of a list that the walk over it may change.
std::vector<TVEComponent*> ItemsOf(const TVEComponentList& list)
{
    // The walks select and unselect components while they run, which would change the live list,
    // so they iterate over this copy instead.
    std::vector<TVEComponent*> items;
    items.reserve(size_t(list.Count()));
    for (TVEComponent* c : list)
        items.push_back(c);
    return items;
}

std::vector<TVEComponent*> SelectedItems(const TVESelection& selection)
{
    return ItemsOf(selection.Items());
}

void SetFlag(TVEComponent& c, TVEComponentState flag, bool on)
{
    // SetState is called only when the flag really changes.
    if (c.State().Contains(flag) != on)
        c.SetState(on ? c.State() + flag : c.State() - flag);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Snapping

bool TVisualEditorDev::SnapWanted(Qt::KeyboardModifiers modifiers) const
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Shift inverts the grid setting: with skAlways, Shift turns snapping off, and with skNone,
    // Shift turns it on; any other snap kind never snaps here.
    return (Grid().SnapKind() == skAlways && !shift) || (Grid().SnapKind() == skNone && shift);
}

TPoint TVisualEditorDev::SnapPointToGrid(const TPoint& p) const
{
    const int s = Grid().Size();
    // With a grid size of 8, the point (13, 12) becomes (16, 8); the sums are made in qint64 and
    // then clamped.
    return MakePoint(qint64(p.X) + GridCorrection(p.X, s), qint64(p.Y) + GridCorrection(p.Y, s));
}

void TVisualEditorDev::SnapMoveRect(const TVEComponent& component, TVERect& r) const
{
    const int s = Grid().Size();
    const TVERect& saved = component.SavedBounds();
    // Each axis takes the smaller of two shifts: back to where the drag started, or onto the grid.
    // For example, with S = 8, a saved Left of 5 and r.Left of 7, the shifts are -2 and +1, so r
    // moves to 8; a start close by can win over the grid, which lets a component that is off the
    // grid return to its place.
    const qint64 dx = Nearest({saved.Left - r.Left, GridCorrection(r.Left, s)});
    const qint64 dy = Nearest({saved.Top - r.Top, GridCorrection(r.Top, s)});
    r = r.Moved(dx, dy);
}

TPoint TVisualEditorDev::SnapResizePoint(const TPoint& p, const TVERect& r) const
{
    const int s = Grid().Size();
    // Each axis picks the smallest of three shifts: onto the grid, onto the left (top) edge of R,
    // or onto the right (bottom) edge of R. On a tie the grid wins because it is listed first.
    const qint64 dx = Nearest({GridCorrection(p.X, s), r.Left - p.X, r.Right - p.X});
    const qint64 dy = Nearest({GridCorrection(p.Y, s), r.Top - p.Y, r.Bottom - p.Y});
    return MakePoint(p.X + dx, p.Y + dy);
}

// ---------------------------------------------------------------------------------------------
// Edit states

void TVisualEditorDev::SetEditState(TVEEditState newState)
{
    // Asking for the current state does nothing, so neither the leave step nor the enter step runs
    // twice.
    if (newState == m_EditState)
        return;
    // EnterEditState and the drags dereference the press's component for these two states, so it
    // must already be set.
    if (newState == esMove || newState == esResize)
        VE_ASSERT(m_MouseInfo->Component != nullptr, "A move or a resize needs the component of a press");
    // One rendering at the end shows the overlays of the new state.
    auto update = UpdateGuard();
    {
        // The new state holds even when leaving the old one fails, whose brackets are closed by then.
        auto store = MakeScopeGuard([this, newState] { m_EditState = newState; });
        LeaveEditState(m_EditState);
    }
    // The enter step runs with m_EditState already holding the new state, and inside the outer
    // update guard.
    EnterEditState(newState);
}

void TVisualEditorDev::EnterEditState(TVEEditState state)
{
    TVEMouseInfo& mi = *m_MouseInfo;
    switch (state) {
    case esInsert:
        // This undo group stays open until LeaveEditState closes it, so the insertion and the
        // selection changes around it are undone together.
        BeginUndoGroup();
        mi.RubberRect = TVERect();
        SelectNone(true);
        break;
    case esMove:
        // The saved bounds are the start position that SnapMoveRect can snap back to and that
        // LeaveEditState uses to record the move once. No undo group is opened here; the leave
        // step opens its own.
        for (TVEComponent* c : SelectedItems(*m_Selection)) {
            SetFlag(*c, vcsMoving, true);
            c->SetSavedBounds(c->GetBoundsRect());
        }
        // The scroll bars stay blocked for the whole drag; LeaveEditState unblocks them.
        ScrollBarsBlock();
        break;
    case esResize: {
        BeginUndoGroup();
        ScrollBarsBlock();
        {
            // After this block, mi.Component is the only selected item, so the loop below flags
            // and saves only that component.
            auto update = UpdateGuard();
            SelectNone(true);
            SelectComponent(*mi.Component, true);
        }
        for (TVEComponent* c : SelectedItems(*m_Selection)) {
            SetFlag(*c, vcsResizing, true);
            c->SetSavedBounds(c->GetBoundsRect());
        }
        break;
    }
    case esRubberBand:
        // This group collects the selection changes that MouseUp makes from the band, and the
        // leave step closes it.
        BeginUndoGroup();
        break;
    case esBlocked:
        // A blocked editor keeps nothing selected.
        SelectNone(true);
        break;
    case esIdle:
        break;
    }
}

void TVisualEditorDev::LeaveEditState(TVEEditState state)
{
    TVEMouseInfo& mi = *m_MouseInfo;
    switch (state) {
    case esInsert:
        EndUndoGroup();
        break;
    case esMove: {
        auto update = UpdateGuard();
        // Both writes of every moved component fall into one undo step.
        auto group = UndoGroupGuard();
        auto unblock = MakeScopeGuard([this] { ScrollBarsUnBlock(); });
        // Only what took part from the start is committed; the drag moved it without undo, so the
        // net change is recorded once from the start position.
        std::vector<TVEComponent*> moved;
        // Components whose vcsMoving was cleared on the first drag step (those that are not
        // siblings) are skipped.
        for (TVEComponent* c : SelectedItems(*m_Selection)) {
            if (c->State().Contains(vcsMoving)) {
                SetFlag(*c, vcsMoving, false);
                moved.push_back(c);
            }
        }
        for (TVEComponent* c : moved) {
            const TPoint current{c->Left(), c->Top()};
            const TVERect& saved = c->SavedBounds();
            SetCompProperty(*c, QStringLiteral("Left"), QString::number(saved.Left), false);
            SetCompProperty(*c, QStringLiteral("Top"), QString::number(saved.Top), false);
            SetCompProperty(*c, QStringLiteral("Left"), QString::number(current.X), true);
            SetCompProperty(*c, QStringLiteral("Top"), QString::number(current.Y), true);
        }
        break;
    }
    case esResize: {
        auto update = UpdateGuard();
        // This guard closes the group opened in EnterEditState, even if a property write throws.
        auto group = MakeScopeGuard([this] { EndUndoGroup(); });
        auto unblock = MakeScopeGuard([this] { ScrollBarsUnBlock(); });
        mi.RubberRect = TVERect();
        for (TVEComponent* c : SelectedItems(*m_Selection)) {
            if (!c->State().Contains(vcsResizing))
                continue;
            SetFlag(*c, vcsResizing, false);
            // The bounds reached by the drag are read before SetBounds puts the start bounds back.
            const TVERect current = c->GetBoundsRect();
            // Back to the start without constraints, then the net change with undo; the four
            // writes must not clamp one another on the way.
            c->SetBounds(c->SavedBounds());
            SetFlag(*c, vcsNoConstraints, true);
            // The guard removes vcsNoConstraints again after the four writes, including when one
            // of them throws.
            auto constrained = MakeScopeGuard([c] { SetFlag(*c, vcsNoConstraints, false); });
            SetCompProperty(*c, QStringLiteral("Left"), QString::number(current.Left), true);
            SetCompProperty(*c, QStringLiteral("Top"), QString::number(current.Top), true);
            SetCompProperty(*c, QStringLiteral("Width"), QString::number(current.Width()), true);
            SetCompProperty(*c, QStringLiteral("Height"), QString::number(current.Height()), true);
        }
        break;
    }
    case esRubberBand:
        // The band is cleared and the group opened on entry is closed.
        mi.RubberRect = TVERect();
        EndUndoGroup();
        break;
    case esIdle:
    case esBlocked:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The press's component and container

void TVisualEditorDev::SetMouseTargets(TVEComponent* component, TVEComponent* container)
{
    m_MouseInfo->Component = component;
    m_MouseInfo->Container = container;
    // The IDs are kept so that MouseTargetsAlive can find the components again if their pointers
    // may have gone stale.
    m_MouseComponentID = component ? component->ID() : QString();
    m_MouseContainerID = container ? container->ID() : QString();
    // This counter value is the stamp: while no component has been destroyed since, the stored
    // pointers are taken as they are.
    m_MouseStamp = TVEComponent::DestroyedCount();
}

bool TVisualEditorDev::MouseTargetsAlive()
{
    if (m_MouseStamp == TVEComponent::DestroyedCount())
        return true;
    // Something was destroyed during the drag (a key, a host command): find both again by ID.
    const auto find = [this](const QString& id) {
        return id.isEmpty() ? nullptr : FindComponent(id);
    };
    TVEComponent* component = find(m_MouseComponentID);
    TVEComponent* container = find(m_MouseContainerID);
    // The targets count as alive when each one was either found again or was empty from the start.
    // The pointers are replaced by what the lookup returned, possibly null, and the stamp is
    // refreshed, so the next call takes the fast path.
    const bool alive = (component || m_MouseComponentID.isEmpty()) && (container || m_MouseContainerID.isEmpty());
    m_MouseInfo->Component = component;
    m_MouseInfo->Container = container;
    m_MouseStamp = TVEComponent::DestroyedCount();
    return alive;
}

// ---------------------------------------------------------------------------------------------
// Press, move and release

void TVisualEditorDev::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 const TPoint& clientPoint, bool doubleClick)
{
    const bool snap = SnapWanted(modifiers);
    // Taking the focus means that a later loss of focus reaches focusOutEvent, which ends a drag.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    TPoint p = ClientToDocument(clientPoint);
    TVEComponent* component = Container() ? Container()->ComponentAt(p.X, p.Y) : nullptr;
    VE_ASSERT(component != nullptr, "Internal Error - Component is nil");
    TVEComponent* container = Container()->ContainerAt(p.X, p.Y);
    // When no inner container lies under the point, the editor's own container is used.
    SetMouseTargets(component, container ? container : Container());

    TVEMouseInfo& mi = *m_MouseInfo;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // A resize or band started by another button than the left one starts at this press too.
    bool dragStarted = false;
    switch (m_EditState) {
    case esIdle: {
        TVEHandleKind kind = mi.HandleKind;
        TVEComponent* owner = nullptr;
        // HandleAt fills in kind and owner when the point lies on a resize handle.
        if (m_VisualHelpers->HandleAt(p, 1, kind, owner)) {
            mi.HandleKind = kind;
            // The handle's owner becomes the press's component, which esResize requires, and the
            // container is kept.
            SetMouseTargets(owner, mi.Container);
            // The resize is anchored at the opposite corner.
            const TVERect b = owner->GetAbsoluteBounds();
            // The point stored as DownPoint becomes the corner opposite the handle, so
            // Spanning(DownPoint, p) in ResizeDrag grows the rectangle from there. For example,
            // the bottom-right handle of (10, 20, 50, 60) anchors the resize at (10, 20).
            switch (kind) {
            case hkBottomLeft: p = MakePoint(b.Right, b.Top); break;
            case hkBottomRight: p = MakePoint(b.Left, b.Top); break;
            case hkTopLeft: p = MakePoint(b.Right, b.Bottom); break;
            case hkTopRight: p = MakePoint(b.Left, b.Bottom); break;
            }
            SetEditState(esResize);
            dragStarted = true;
        } else if (component->IsRoot()) {
            // A Ctrl press or a middle-button press on the empty surface keeps the current
            // selection.
            if (!ctrl && button != Qt::MiddleButton)
                SelectNone(true);
            // A single left or middle press starts a band; a double click starts nothing.
            if ((button == Qt::LeftButton || button == Qt::MiddleButton) && !doubleClick) {
                SetEditState(esRubberBand);
                dragStarted = true;
            } else if (button == Qt::RightButton && OnNeedPopup) {
                OnNeedPopup(*this, *component, clientPoint, p);
            }
        } else {
            // A Ctrl+left press or a middle press toggles the component. A plain press on a
            // component that is not selected replaces the selection with it, while a plain press
            // on one that is already selected keeps the whole selection for a drag.
            if ((button == Qt::LeftButton && ctrl) || button == Qt::MiddleButton) {
                ToggleSelection(*component, true);
            } else if (!ctrl && !component->State().Contains(vcsSelected)) {
                // Selecting only the pressed component is one step.
                auto update = UpdateGuard();
                auto group = UndoGroupGuard();
                SelectNone(true);
                SelectComponent(*component, true);
            }
            if (button == Qt::RightButton) {
                if (OnNeedPopup)
                    OnNeedPopup(*this, *component, clientPoint, p);
            } else if (button == Qt::LeftButton && doubleClick) {
                if (OnCompDblClick)
                    OnCompDblClick(*this, *component, clientPoint, p);
            } else if (button == Qt::LeftButton && !ctrl) {
                // The grip offset is the press point minus the component's Left/Top, so MoveDrag
                // keeps that same point under the pointer; pressing at (25, 18) on a component at
                // (20, 10) gives an offset of (5, 8).
                mi.DragOffset = MakePoint(qint64(p.X) - component->Left(), qint64(p.Y) - component->Top());
                SetEditState(esMove);
            }
        }
        break;
    }
    case esInsert:
        // In insert mode the band starts as a rectangle of zero size at the press point, snapped
        // to the grid when snapping is wanted.
        if (snap)
            p = SnapPointToGrid(p);
        mi.RubberRect = {p.X, p.Y, p.X, p.Y};
        break;
    default:
        break;
    }
    // ButtonDown is set and Dragged is cleared, so the first MouseMove after the press is
    // recognised as the first step of the drag. Presses with other buttons that start nothing
    // leave DownPoint as it was.
    if (button == Qt::LeftButton || dragStarted) {
        mi.DownPoint = p;
        mi.CurrentPoint = p;
        mi.Flags = quint8((mi.Flags | TVEMouseInfo::ButtonDown) & ~TVEMouseInfo::Dragged);
    }
}

void TVisualEditorDev::MouseMove(Qt::KeyboardModifiers modifiers, const TPoint& clientPoint)
{
    const bool snap = SnapWanted(modifiers);
    TPoint p = ClientToDocument(clientPoint);
    TVEMouseInfo& mi = *m_MouseInfo;
    bool redraw = false;
    switch (m_EditState) {
    case esInsert:
        // Moving without a pressed button changes nothing while inserting.
        if (mi.Flags & TVEMouseInfo::ButtonDown) {
            // If the container was destroyed during the drag, the insertion is abandoned.
            if (!MouseTargetsAlive() || !mi.Container) {
                SetEditState(esIdle);
                return;
            }
            if (snap)
                p = SnapPointToGrid(p);
            TVERect r = Spanning(mi.DownPoint, p);
            // A band with no width or height is given 1 pixel in that direction, so a thin drag
            // still shows a rectangle.
            if (r.Width() == 0)
                r.Right = r.Left + 1;
            if (r.Height() == 0)
                r.Bottom = r.Top + 1;
            // The band is clipped to the container's client area; if there is no overlap, it
            // becomes the empty rectangle.
            r = Intersected(r, mi.Container->GetClientArea());
            // A redraw is asked for only when the band actually changed.
            if (r != mi.RubberRect) {
                mi.RubberRect = r;
                redraw = true;
            }
        }
        break;
    case esMove:
        MoveDrag(p, snap);
        break;
    case esResize:
        ResizeDrag(p, snap);
        break;
    case esRubberBand:
        // Unlike the insert band, the selection band is not clipped.
        mi.RubberRect = Spanning(mi.DownPoint, p);
        redraw = true;
        break;
    case esIdle:
    case esBlocked: {
        // The cursor follows the handle under the pointer: top-left and bottom-right handles show
        // the \-diagonal cursor, the other two the /-diagonal cursor, and anything else shows the
        // arrow.
        TVEHandleKind kind = hkBottomRight;
        TVEComponent* owner = nullptr;
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (m_VisualHelpers->HandleAt(p, 1, kind, owner))
            shape = (kind == hkTopLeft || kind == hkBottomRight) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        // The cursor is set only when its shape changes.
        if (viewport()->cursor().shape() != shape)
            viewport()->setCursor(shape);
        break;
    }
    }
    // Dragged is set after the state's handler has run, so MoveDrag sees it still clear on the
    // first move after a press.
    mi.Flags |= TVEMouseInfo::Dragged;
    mi.CurrentPoint = p;
    if (redraw)
        Redraw();
}

void TVisualEditorDev::MoveDrag(const TPoint& p, bool snap)
{
    TVEMouseInfo& mi = *m_MouseInfo;
    if (!MouseTargetsAlive() || !mi.Component) {
        SetEditState(esIdle);
        return;
    }
    TVEComponent& c = *mi.Component;
    // This block runs only on the first move of a drag.
    if (!(mi.Flags & TVEMouseInfo::Dragged)) {
        // Only the siblings of the dragged component move with it; the others leave the move.
        for (TVEComponent* s : SelectedItems(*m_Selection)) {
            // The flag is cleared before UnselectNotIn drops these components from the selection,
            // which LeaveEditState then skips.
            if (s->Parent() != c.Parent())
                SetFlag(*s, vcsMoving, false);
        }
        UnselectNotIn(c.Parent(), true);
    }
    // Another selection made during the drag (by a host command) is not moved by it.
    if (!c.State().Contains(vcsSelected))
        return;
    const TVERect bounds = c.GetBoundsRect();
    // The delta brings the component's Left/Top to the pointer minus the grip offset; with an
    // offset of (4, 3), the component at (10, 10) and the pointer at (20, 15), dx = 6 and dy = 2.
    qint64 dx = qint64(p.X) - mi.DragOffset.X - c.Left();
    qint64 dy = qint64(p.Y) - mi.DragOffset.Y - c.Top();
    if (snap) {
        // The snap works on the whole moved rectangle, and the delta is then read back from its
        // new position.
        TVERect r = bounds.Moved(dx, dy);
        SnapMoveRect(c, r);
        dx = r.Left - bounds.Left;
        dy = r.Top - bounds.Top;
    }
    if (dx == 0 && dy == 0)
        return;
    if (c.Parent() && !c.Parent()->IsRoot()) {
        // Inside a parent that is not the root, the rectangle is kept within the parent's client
        // area, taken at origin (child coordinates), and the delta is clipped to match.
        const TVERect r = KeptInside(bounds.Moved(dx, dy), c.Parent()->GetClientArea().AtOrigin());
        dx = r.Left - bounds.Left;
        dy = r.Top - bounds.Top;
        if (dx == 0 && dy == 0)
            return;
    }
    // Every selected component moves by the same delta, without undo; LeaveEditState records the
    // net change.
    MoveSelection(VEClampToInt32(dx), VEClampToInt32(dy), false);
}

void TVisualEditorDev::ResizeDrag(TPoint p, bool snap)
{
    TVEMouseInfo& mi = *m_MouseInfo;
    if (!MouseTargetsAlive() || !mi.Component) {
        SetEditState(esIdle);
        return;
    }
    TVEComponent& c = *mi.Component;
    TVEComponent* parent = c.Parent();
    // The root is never resized.
    if (!parent)
        return;
    // The parent's client area converts between document coordinates (the pointer and DownPoint)
    // and the child coordinates of the bounds.
    const TVERect area = parent->GetClientArea();
    if (snap)
        p = SnapResizePoint(p, c.SavedBounds().Moved(area.Left, area.Top));
    TVERect r = Spanning(mi.DownPoint, p).Moved(-area.Left, -area.Top);
    // These flags mark a pointer that has passed DownPoint to the left or above it.
    bool flipX = p.X < mi.DownPoint.X;
    bool flipY = p.Y < mi.DownPoint.Y;
    if (r.Width() == 0)
        r.Right = r.Left + 1;
    if (r.Height() == 0)
        r.Bottom = r.Top + 1;
    // Only a parent that is not the root clips the new bounds to its client area.
    if (!parent->IsRoot())
        r = Intersected(r, area.AtOrigin());
    if (c.IsContainer()) {
        // A container is never made smaller than its children, and never turns over its anchor.
        const TVERect k = c.GetChildrenBounds();
        const TVERect b = c.GetBoundsRect();
        const TVERect client = c.GetClientArea();
        // The frame is the outer size minus the client size, so minW = k.Right + frameW is the
        // smallest width that still shows the children. For example, children reaching x = 80 with
        // a 4-pixel frame give 84.
        const qint64 frameW = b.Width() - client.Width();
        const qint64 frameH = b.Height() - client.Height();
        const TVEHandleKind kind = mi.HandleKind;
        // Set flags now mean that the pointer has crossed the anchor.
        if (kind == hkBottomLeft || kind == hkTopLeft)
            flipX = !flipX;
        if (kind == hkTopLeft || kind == hkTopRight)
            flipY = !flipY;
        // A size limit applies only when the children extend past 0 on that axis.
        if (k.Right > 0) {
            const qint64 minW = k.Right + frameW;
            // Below the minimum, or once the pointer has crossed the anchor, the width becomes
            // exactly the minimum.
            const qint64 w = (minW > r.Width() || flipX) ? minW : r.Width();
            // Right-side handles keep the current left edge fixed, and left-side handles keep the
            // right edge fixed.
            if (kind == hkBottomRight || kind == hkTopRight) {
                r.Left = b.Left;
                r.Right = r.Left + w;
            } else {
                r.Right = b.Right;
                r.Left = r.Right - w;
            }
        }
        if (k.Bottom > 0) {
            const qint64 minH = k.Bottom + frameH;
            // The height follows the same rule: top handles keep the bottom edge fixed, and bottom
            // handles keep the top edge fixed.
            const qint64 h = (minH > r.Height() || flipY) ? minH : r.Height();
            if (kind == hkBottomLeft || kind == hkBottomRight) {
                r.Top = b.Top;
                r.Bottom = r.Top + h;
            } else {
                r.Bottom = b.Bottom;
                r.Top = r.Bottom - h;
            }
        }
    }
    // The bounds are set only when they differ, so an unchanged pointer causes no update.
    if (r != c.GetBoundsRect()) {
        // Written directly: the host hears of the new bounds when the resize ends.
        auto update = UpdateGuard();
        c.SetBounds(r);
    }
}

void TVisualEditorDev::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    TVEMouseInfo& mi = *m_MouseInfo;
    // ButtonDown and Dragged are cleared on every exit from MouseUp, including when an exception
    // is thrown.
    auto released = MakeScopeGuard([&mi] {
        mi.Flags = quint8(mi.Flags & ~(TVEMouseInfo::ButtonDown | TVEMouseInfo::Dragged));
    });
    switch (m_EditState) {
    case esInsert: {
        // The guard returns the editor to idle, and so closes the insert undo group, even when
        // InsertOnRelease returns early or throws.
        auto leave = MakeScopeGuard([this] { SetEditState(esIdle); });
        InsertOnRelease();
        break;
    }
    case esMove: {
        // The move's commit and the state change are shown in one update.
        auto update = UpdateGuard();
        SetEditState(esIdle);
        break;
    }
    case esResize:
        SetEditState(esIdle);
        break;
    case esRubberBand: {
        auto update = UpdateGuard();
        auto leave = MakeScopeGuard([this] { SetEditState(esIdle); });
        // A middle-button release or Ctrl toggles what the band covers instead of replacing the
        // selection.
        const bool toggle = button == Qt::MiddleButton || modifiers.testFlag(Qt::ControlModifier);
        // SelectInRect runs before the guard leaves the band state, so its changes join the band's
        // undo group.
        SelectInRect(mi.RubberRect, toggle, true);
        break;
    }
    case esIdle:
    case esBlocked:
        break;
    }
}

void TVisualEditorDev::InsertOnRelease()
{
    TVEMouseInfo& mi = *m_MouseInfo;
    // The class is read once because mi.InsertClass is cleared below.
    const TVEComponentClass insertClass = mi.InsertClass;
    // A container destroyed during the drag takes the insertion with it.
    if (!insertClass || !MouseTargetsAlive() || !mi.Container)
        return;
    auto update = UpdateGuard();
    const TVERect area = mi.Container->GetClientArea();
    // The band is converted to the container's client coordinates.
    TVERect r = mi.RubberRect.Moved(-area.Left, -area.Top);
    // A click, or a rectangle smaller than a grid cell, gives the class's default size.
    if (r.Width() < Grid().Size())
        r.Right = r.Left + insertClass->GetDefaultWidth();
    if (r.Height() < Grid().Size())
        r.Bottom = r.Top + insertClass->GetDefaultHeight();
    // The new component becomes the only selected one.
    SelectNone(true);
    TVEComponent& added = AddComponent(*mi.Container, insertClass, MakePoint(r.Left, r.Top),
                                       MakePoint(r.Width(), r.Height()), true);
    SelectComponent(added, true);
    // The chosen class is used for a single insertion.
    mi.InsertClass = nullptr;
    mi.RubberRect = TVERect();
}

void TVisualEditorDev::SelectInRect(const TVERect& r, bool toggle, bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    // Without toggle, the selection is cleared first, so every child the band touches ends up
    // selected.
    if (!toggle)
        SelectNone(recordUndo);
    if (!Container())
        return;
    const std::vector<TVEComponent*> children = ItemsOf(Container()->Children());
    // Only the direct children of the editor's container are tested, walked from the last one to
    // the first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (VEIntersects((*it)->GetBoundsRect(), r))
            ToggleSelection(**it, recordUndo);
    }
}

// ---------------------------------------------------------------------------------------------
// Qt's handlers

void TVisualEditorDev::mousePressEvent(QMouseEvent* event)
{
    // Each handler accepts its event and reports exceptions through ReportHandlerError, so none
    // leaves the Qt event handler.
    event->accept();
    try {
        MouseDown(event->button(), event->modifiers(), ToPoint(event->position()), false);
    } catch (const std::exception& e) {
        ReportHandlerError("mouse press", e);
    }
}

void TVisualEditorDev::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    try {
        // A double click goes through the same press path, with the doubleClick flag set.
        MouseDown(event->button(), event->modifiers(), ToPoint(event->position()), true);
    } catch (const std::exception& e) {
        ReportHandlerError("mouse double click", e);
    }
}

void TVisualEditorDev::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    try {
        MouseMove(event->modifiers(), ToPoint(event->position()));
    } catch (const std::exception& e) {
        ReportHandlerError("mouse move", e);
    }
}

void TVisualEditorDev::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    try {
        MouseUp(event->button(), event->modifiers());
    } catch (const std::exception& e) {
        ReportHandlerError("mouse release", e);
    }
}

void TVisualEditorDev::focusOutEvent(QFocusEvent* event)
{
    // The base handler runs first.
    TVisualEditorBase::focusOutEvent(event);
    // A menu opening while the surface keeps the focus is no loss of focus.
    if (event->reason() == Qt::PopupFocusReason || m_EditState == esBlocked)
        return;
    try {
        // Losing the focus for any other reason ends a drag or an insertion as if the button were
        // released.
        SetEditState(esIdle);
    } catch (const std::exception& e) {
        ReportHandlerError("focus loss", e);
    }
}

void TVisualEditorDev::contextMenuEvent(QContextMenuEvent* event)
{
    // The press has asked the host for its popup (OnNeedPopup) already.
    event->accept();
}
