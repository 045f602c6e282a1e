// TVEVisualHelpers: the editor control's overlays (guides, frames, rubber band, handles), their hit test.

#include "VisualEditor.h"

namespace {

// Handles are tested and drawn in this order; in HandleAt the first match wins, so on a component
// small enough for its handles to overlap, top-left is picked over the others.
constexpr TVEHandleKind kHandleOrder[] = {hkTopLeft, hkTopRight, hkBottomLeft, hkBottomRight};

} // namespace

TVEVisualHelpers::TVEVisualHelpers(TVisualEditorDev& editor) : m_Editor(editor)
{
}

TVEVisualHelpers::~TVEVisualHelpers() = default;

// Builds a 6 by 6 square centred on the requested corner, computed in 64 bits so that corners near
// the int limits do not overflow. Example: r = (10, 20, 50, 40) has width 40, so top-right gives
// (47, 17, 53, 23); inflate 2 gives (45, 15, 55, 25). Any kind not listed falls to bottom-right,
// and an inflate of 0 or less leaves the square as it is.
TVERect TVEVisualHelpers::GetHandleRect(TVEHandleKind kind, const TVERect& r, int inflate)
{
    const qint64 x0 = r.Left;
    const qint64 y0 = r.Top;
    const qint64 w = r.Width();
    const qint64 h = r.Height();
    TVERect handle;
    switch (kind) {
    case hkBottomLeft: handle = {x0 - 3, y0 + h - 3, x0 + 3, y0 + h + 3}; break;
    case hkTopLeft: handle = {x0 - 3, y0 - 3, x0 + 3, y0 + 3}; break;
    case hkTopRight: handle = {x0 + w - 3, y0 - 3, x0 + w + 3, y0 + 3}; break;
    case hkBottomRight:
    default: handle = {x0 + w - 3, y0 + h - 3, x0 + w + 3, y0 + h + 3}; break;
    }
    if (inflate > 0)
        handle = {handle.Left - inflate, handle.Top - inflate, handle.Right + inflate, handle.Bottom + inflate};
    return handle;
}

// Walks the selection in its own order and each component's handles in kHandleOrder, returning the
// first hit; on false, Kind and Component are left untouched.
bool TVEVisualHelpers::HandleAt(const TPoint& p, int tolerance, TVEHandleKind& kind, TVEComponent*& component) const
{
    for (TVEComponent* c : m_Editor.Selection().Items()) {
        const TVERect bounds = c->GetAbsoluteBounds();
        for (TVEHandleKind k : kHandleOrder) {
            if (GetHandleRect(k, bounds, tolerance).Contains(p.X, p.Y)) {
                kind = k;
                component = c;
                return true;
            }
        }
    }
    return false;
}

void TVEVisualHelpers::DrawGuides(TVEBitmap& buffer)
{
    const TPoint origin = m_Editor.ViewOrigin();
    // The guides are kept in document coordinates; the offset from the view is clamped to int so
    // that a guide far outside the view is drawn at a clamped position instead of wrapping.
    const int y = VEClampToInt32(qint64(m_GuideY) - origin.Y);
    const int x = VEClampToInt32(qint64(m_GuideX) - origin.X);
    buffer.HorzLineDashed(0, y, buffer.Width(), GuideColor, White, 15);
    buffer.VertLineDashed(x, 0, buffer.Height(), GuideColor, White, 15);
}

void TVEVisualHelpers::DrawSelectionFrames(TVEBitmap& buffer)
{
    const TVERect view = m_Editor.GetViewRect();
    for (const TVEComponent* c : m_Editor.Selection().Items()) {
        const TVERect bounds = c->GetAbsoluteBounds();
        // Frames wholly outside the view draw nothing; they are not walked.
        if (!VEIntersects(bounds, view))
            continue;
        buffer.FrameRectDashed(m_Editor.DocumentRectToClient(bounds), Black, White, 3);
    }
}

void TVEVisualHelpers::DrawHandles(TVEBitmap& buffer)
{
    // While components are being moved, no handles are drawn.
    if (m_Editor.EditState() == esMove)
        return;
    const TVERect view = m_Editor.GetViewRect();
    for (const TVEComponent* c : m_Editor.Selection().Items()) {
        const TVERect bounds = c->GetAbsoluteBounds();
        // The handles stick out of the bounds by 3 pixels.
        if (!VEIntersects({bounds.Left - 3, bounds.Top - 3, bounds.Right + 3, bounds.Bottom + 3}, view))
            continue;
        for (TVEHandleKind k : kHandleOrder) {
            // A handle out of the view draws nothing, and the client coordinates of one far away
            // would not fit the drawing's arithmetic.
            const TVERect handle = GetHandleRect(k, bounds, 0);
            if (!VEIntersects(handle, view))
                continue;
            const TRect r = m_Editor.DocumentRectToClient(handle);
            buffer.FrameRect(r.Left, r.Top, r.Right, r.Bottom, 1, White, Black);
        }
    }
}

void TVEVisualHelpers::DrawRubberBand(TVEBitmap& buffer)
{
    int dashLen;
    // Insertion draws the band with dashes of 2 and a rubber-band selection with dashes of 1; any
    // other state draws no band.
    switch (m_Editor.EditState()) {
    case esInsert: dashLen = 2; break;
    case esRubberBand: dashLen = 1; break;
    default: return;
    }
    const TVERect& band = m_Editor.MouseInfo().RubberRect;
    // A band without width or height selects nothing and shows nothing.
    if (band.IsEmpty())
        return;
    buffer.FrameRectDashed(m_Editor.DocumentRectToClient(band), Black, White, dashLen);
}

// Handles come last so that they lie on top of the selection frames and the band, and guides come
// first so that everything else covers them.
void TVEVisualHelpers::DrawAll(TVEBitmap& buffer)
{
    DrawGuides(buffer);
    DrawSelectionFrames(buffer);
    DrawRubberBand(buffer);
    DrawHandles(buffer);
}
