// The scrolling design surface: grid, scroll bars, update brackets and the paint pipeline.

#include "VisualEditorBase.h"

#include "VEAssert.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// System colours in the platform layout: the high bit set, the classic colour index in the low byte.
constexpr TColor kClWindow = static_cast<TColor>(0x80000005u);
constexpr TColor kClBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor kClBtnHighlight = static_cast<TColor>(0x80000014u);

// Narrows a 64-bit sum to int through VEClampToInt32, so coordinate and position arithmetic done
// in qint64 cannot wrap when it is stored back into an int field.
int ToInt(qint64 value)
{
    return VEClampToInt32(value);
}

// Remainder with the sign of the divisor, so that a negative view origin still gives offsets 0 .. S-1.
int PositiveMod(qint64 value, int divisor)
{
    const qint64 m = value % divisor;
    return int(m < 0 ? m + divisor : m);
}

// The QScrollBar a surface shows, sized by its settings when they give a thickness of their own.
class TVEQtScrollBar : public QScrollBar
{
public:
    TVEQtScrollBar(Qt::Orientation orientation, const TVEScrollBar* settings)
        : QScrollBar(orientation), m_Settings(settings)
    {
    }

    // A Size of 0 keeps the style's own hint. Any positive Size replaces the thickness across the
    // bar's axis: the height of a horizontal bar, the width of a vertical one. Thickness() reads
    // this hint, so the setting also feeds the page-size corrections in ControlSize.
    QSize sizeHint() const override
    {
        QSize s = QScrollBar::sizeHint();
        if (m_Settings && m_Settings->Size() > 0) {
            if (orientation() == Qt::Horizontal)
                s.setHeight(m_Settings->Size());
            else
                s.setWidth(m_Settings->Size());
        }
        return s;
    }

    // Called from the editor's destructor, because the settings object is destroyed before this
    // bar. After the call, sizeHint falls back to the style's hint and no longer dereferences the
    // settings.
    void Detach() { m_Settings = nullptr; }

private:
    const TVEScrollBar* m_Settings;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TVEGrid

const TrtClassInfo& TVEGrid::StaticClassInfo()
{
    // Range is registered with Stored(false) and no default, because UpdateRange recomputes it
    // from the document size and margin on every range update.
    static const TrtClassInfo info(TrtClassBuilder<TVEGrid, TVEPersistent>("TVEGrid")
        .Property("Color", &TVEGrid::m_Color, &TVEGrid::SetColor).Default(kClBtnShadow)
        .Property("DrawMode", &TVEGrid::m_DrawMode, &TVEGrid::SetDrawMode).Default(dmInvert)
        .Property("Kind", &TVEGrid::m_Kind, &TVEGrid::SetKind).Default(gkDot)
        .Property("Size", &TVEGrid::m_Size, &TVEGrid::SetSize).Default(10)
        .Property("SnapKind", &TVEGrid::m_SnapKind, &TVEGrid::SetSnapKind).Default(skAlways)
        .Property("Visible", &TVEGrid::m_Visible, &TVEGrid::SetVisible).Default(true));
    return info;
}

TVEGrid::TVEGrid(TVisualEditorBase& editor) : m_Editor(editor), m_Color(kClBtnShadow)
{
}

// Assigns and redraws only when the value really changes, so setting a grid property to its
// current value costs no repaint.
template <typename T>
void TVEGrid::Change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    m_Editor.Redraw();
}

void TVEGrid::SetColor(TColor value)
{
    Change(m_Color, value);
}

void TVEGrid::SetDrawMode(TGridDrawMode value)
{
    Change(m_DrawMode, value);
}

void TVEGrid::SetKind(TGridKind value)
{
    Change(m_Kind, value);
}

// Sizes below 1 become 1. DrawGrid divides by the size and uses it as the PositiveMod divisor, so
// a zero size must never reach it.
void TVEGrid::SetSize(int value)
{
    Change(m_Size, std::max(value, 1));
}

void TVEGrid::SetVisible(bool value)
{
    Change(m_Visible, value);
}

// ---------------------------------------------------------------------------------------------
// TVEScrollBar

const TrtClassInfo& TVEScrollBar::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TVEScrollBar, TVEPersistent>("TVEScrollBar")
        .Property("ButtonSize", &TVEScrollBar::m_ButtonSize, &TVEScrollBar::SetButtonSize).Default(0)
        .Property("Color", &TVEScrollBar::m_Color, &TVEScrollBar::SetColor).Default(kClBtnHighlight)
        .Property("Increment", &TVEScrollBar::m_Increment, &TVEScrollBar::SetIncrement).Default(8)
        .Property("Margin", &TVEScrollBar::m_Margin, &TVEScrollBar::SetMargin).Default(0)
        .Property("ParentColor", &TVEScrollBar::m_ParentColor, &TVEScrollBar::SetParentColor).Default(true)
        .Property("Position", &TVEScrollBar::m_Position, &TVEScrollBar::SetPosition).Default(0)
        .Property("Range", &TVEScrollBar::m_Range, &TVEScrollBar::SetRange).Stored(false)
        .Property("Smooth", &TVEScrollBar::m_Smooth, &TVEScrollBar::SetSmooth).Default(false)
        .Property("Size", &TVEScrollBar::m_Size, &TVEScrollBar::SetSize).Default(0)
        .Property("Style", &TVEScrollBar::m_Style, &TVEScrollBar::SetStyle).Default(ssRegular)
        .Property("ThumbSize", &TVEScrollBar::m_ThumbSize, &TVEScrollBar::SetThumbSize).Default(0)
        .Property("Tracking", &TVEScrollBar::m_Tracking, &TVEScrollBar::SetTracking).Default(true)
        .Property("Visible", &TVEScrollBar::m_Visible, &TVEScrollBar::SetVisible).Default(true));
    return info;
}

TVEScrollBar::TVEScrollBar(TVisualEditorBase& editor, TScrollBarKind kind)
    : m_Editor(editor), m_Kind(kind), m_Color(kClBtnHighlight)
{
}

TVEScrollBar::~TVEScrollBar() = default;

// Only Visible, Range, Position and Increment are copied from another scroll bar. Any other source
// goes to the base Assign. Range is set before Position because Position is clamped against
// m_ScrollLimit, which SetRange refreshes through UpdateScrollBars, unless the bars are blocked.
void TVEScrollBar::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    if (!other) {
        TVEPersistent::Assign(source);
        return;
    }
    SetVisible(other->m_Visible);
    SetRange(other->m_Range);
    SetPosition(other->m_Position);
    SetIncrement(other->m_Increment);
}

QScrollBar* TVEScrollBar::Bar() const
{
    return m_Kind == sbHorizontal ? m_Editor.horizontalScrollBar() : m_Editor.verticalScrollBar();
}

TVEScrollBar& TVEScrollBar::Other() const
{
    return m_Kind == sbHorizontal ? m_Editor.VertScrollBar() : m_Editor.HorzScrollBar();
}

// Update only ever sets AlwaysOn or AlwaysOff, so the policy is what tells whether the bar
// currently takes space.
bool TVEScrollBar::IsShown() const
{
    const Qt::ScrollBarPolicy policy =
        m_Kind == sbHorizontal ? m_Editor.horizontalScrollBarPolicy() : m_Editor.verticalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn;
}

int TVEScrollBar::Thickness() const
{
    const QSize hint = Bar()->sizeHint();
    return m_Kind == sbHorizontal ? hint.height() : hint.width();
}

// The range is the document's extent plus the margin. For example, a document width of 1200 with a
// margin of 20 gives a horizontal range of 1220.
void TVEScrollBar::UpdateRange(const TPoint& size)
{
    const qint64 extent = m_Kind == sbVertical ? size.Y : size.X;
    SetRange(ToInt(qint64(m_Margin) + extent));
}

// The early return compares the raw value, so a negative value is still stored as 0 and triggers
// an update even when the range is already 0.
void TVEScrollBar::SetRange(int value)
{
    if (value == m_Range)
        return;
    m_Range = std::max(value, 0);
    m_Editor.UpdateScrollBars();
}

// With controlSB set, the viewport size is taken as it is. Otherwise it predicts a layout:
// assumeSB subtracts the other bar's thickness when that bar is hidden, as if it were about to
// appear. Without assumeSB, the thickness is added back when the other bar is shown, as if it were
// about to vanish.
int TVEScrollBar::ControlSize(bool controlSB, bool assumeSB) const
{
    // The viewport excludes the bars exactly, so the other bar's thickness is the whole correction.
    const QSize client = m_Editor.viewport()->size();
    int size = m_Kind == sbVertical ? client.height() : client.width();
    const TVEScrollBar& other = Other();
    if (!controlSB && assumeSB && !other.IsShown())
        size -= other.Thickness();
    else if (!controlSB && !assumeSB && other.IsShown())
        size += other.Thickness();
    return size;
}

// Asks whether the range exceeds the client size measured without the other bar. For example, a
// 470-pixel range in a 480-pixel-high client needs no vertical bar on its own.
bool TVEScrollBar::NeedsBar() const
{
    return ControlSize(false, false) < m_Range;
}

// The limit is the range minus the page. A range of 1000 over a 400-pixel page gives 0..600 with a
// page step of 400. A hidden setting forces the limit to 0, so the bar is switched off.
void TVEScrollBar::Update(bool controlSB, bool assumeSB)
{
    const int page = ControlSize(controlSB, assumeSB);
    m_ScrollLimit = m_Visible ? std::max(m_Range - page, 0) : 0;
    QScrollBar* bar = Bar();
    {
        // Writing the range and value would emit valueChanged and come back through
        // scrollContentsBy into SetPosition. The flag makes that path return early while the
        // settings drive the bar.
        const bool wasSyncing = m_Editor.m_SyncingBar;
        m_Editor.m_SyncingBar = true;
        auto restore = MakeScopeGuard([&] { m_Editor.m_SyncingBar = wasSyncing; });
        bar->setRange(0, m_ScrollLimit);
        bar->setPageStep(std::max(page, 1));
        bar->setValue(std::clamp(m_Position, 0, m_ScrollLimit));
    }
    // Appearance changes collected by PropertiesChanged are applied here, once, during the next
    // bar update.
    if (m_PropertiesPending) {
        ApplyProperties();
        m_PropertiesPending = false;
    }
    // Each bar is either always on or always off; the bar is shown exactly when it can scroll.
    const Qt::ScrollBarPolicy policy = m_ScrollLimit > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (m_Kind == sbHorizontal) {
        if (m_Editor.horizontalScrollBarPolicy() != policy)
            m_Editor.setHorizontalScrollBarPolicy(policy);
    } else if (m_Editor.verticalScrollBarPolicy() != policy) {
        m_Editor.setVerticalScrollBarPolicy(policy);
    }
    // Re-clamps the stored position to the new limit. If the limit shrinks from 600 to 200 while
    // the position is 500, the view scrolls back by 300 and the bar is synced.
    SetPosition(m_Position);
    // A page step is 90% of the actual client size. When Smooth is on, a line is a tenth of that,
    // but at least 1. For example, a 400-pixel client gives 360 and 36.
    m_PageIncrement = std::clamp(ControlSize(true, false) * 9 / 10, 0, 32767);
    if (m_Smooth)
        m_Increment = std::clamp(m_PageIncrement / 10, 1, 32767);
    bar->setSingleStep(m_Increment);
}

// This is the single place where the settings position changes. The difference is passed to
// ScrollBy, so the view origin always moves by exactly as much as the position did. The QScrollBar
// is synced even when nothing changed.
void TVEScrollBar::SetPosition(int value)
{
    const int position = std::clamp(value, 0, m_ScrollLimit);
    if (position != m_Position) {
        const int delta = position - m_Position;
        m_Position = position;
        if (m_Kind == sbHorizontal)
            m_Editor.ScrollBy(delta, 0);
        else
            m_Editor.ScrollBy(0, delta);
    }
    SyncBar();
}

void TVEScrollBar::SyncBar()
{
    QScrollBar* bar = Bar();
    if (bar->value() == m_Position)
        return;
    const bool wasSyncing = m_Editor.m_SyncingBar;
    m_Editor.m_SyncingBar = true;
    auto restore = MakeScopeGuard([&] { m_Editor.m_SyncingBar = wasSyncing; });
    bar->setValue(m_Position);
}

// With Smooth on, a line or page amount is cut into equal steps plus a remainder step. An
// increment of 38 with a divisor of 4 gives four steps of 9 and a fifth of 2. Without Smooth, a
// page moves by the whole client size rather than by m_PageIncrement.
void TVEScrollBar::ScrollMessage(TVEScrollCode code, int pos)
{
    if (!m_Visible)
        return;
    const bool line = code == scLineUp || code == scLineDown;
    const bool page = code == scPageUp || code == scPageDown;
    const int direction = (code == scLineUp || code == scPageUp) ? -1 : 1;
    if (m_Smooth && (line || page)) {
        if (line)
            SmoothScroll(direction, m_Increment / m_LineDivisor, m_LineDivisor, m_Increment % m_LineDivisor);
        else
            SmoothScroll(direction, m_PageIncrement / m_PageDivisor, m_PageDivisor, m_PageIncrement % m_PageDivisor);
        return;
    }
    switch (code) {
    case scLineUp:
    case scLineDown:
        SetPosition(ToInt(qint64(m_Position) + qint64(direction) * m_Increment));
        break;
    case scPageUp:
    case scPageDown:
        SetPosition(ToInt(qint64(m_Position) + qint64(direction) * ControlSize(true, false)));
        break;
    case scThumbPosition:
        SetPosition(pos);
        break;
    // While dragging the thumb, the view follows only when Tracking is on. The final position
    // arrives as scThumbPosition.
    case scThumbTrack:
        if (m_Tracking)
            SetPosition(pos);
        break;
    case scTop:
        SetPosition(0);
        break;
    case scBottom:
        SetPosition(m_ScrollLimit);
        break;
    case scEndScroll:
        break;
    }
}

// Blocks the calling thread between steps. Each wait is m_SmoothDelay milliseconds minus the time
// the previous step took, so slow repaints do not add up with the delay. The first step runs at
// once.
void TVEScrollBar::SmoothScroll(int direction, int stepSize, int steps, int remainder)
{
    const int total = steps + (remainder > 0 ? 1 : 0);
    QElapsedTimer stepStarted;
    for (int i = 0; i < total; ++i) {
        if (i > 0) {
            const qint64 waited = stepStarted.elapsed();
            if (waited < m_SmoothDelay)
                QThread::msleep(static_cast<unsigned long>(m_SmoothDelay - waited));
        }
        stepStarted.start();
        const int size = i < steps ? stepSize : remainder;
        // Outside update brackets SetPosition repaints the surface at once, step by step.
        SetPosition(ToInt(qint64(m_Position) + qint64(direction) * size));
    }
}

// While Smooth is on, the requested value is ignored and the increment stays the one that Update
// derives from the page size.
void TVEScrollBar::SetIncrement(int value)
{
    if (!m_Smooth)
        m_Increment = std::clamp(value, 1, 32767);
    Bar()->setSingleStep(m_Increment);
}

void TVEScrollBar::SetMargin(int value)
{
    // The margin is kept within 0..65535, so the margin plus the document extent in UpdateRange
    // stays a small addition before the int clamp.
    m_Margin = std::clamp(value, 0, 65535);
}

void TVEScrollBar::SetVisible(bool value)
{
    if (value == m_Visible)
        return;
    m_Visible = value;
    m_Editor.UpdateScrollBars();
}

void TVEScrollBar::SetTracking(bool value)
{
    m_Tracking = value;
    Bar()->setTracking(value);
}

// Only marks the appearance as pending and requests a bar update, which applies it. Inside a
// scroll bar block, it waits until the block ends.
void TVEScrollBar::PropertiesChanged()
{
    m_PropertiesPending = true;
    m_Editor.UpdateScrollBars();
}

void TVEScrollBar::SetButtonSize(int value)
{
    m_ButtonSize = std::max(value, 0);
    PropertiesChanged();
}

// An explicit colour turns ParentColor off. Turning ParentColor back on resets the colour to the
// default highlight value.
void TVEScrollBar::SetColor(TColor value)
{
    m_Color = value;
    m_ParentColor = false;
    PropertiesChanged();
}

void TVEScrollBar::SetParentColor(bool value)
{
    m_ParentColor = value;
    if (value)
        m_Color = kClBtnHighlight;
    PropertiesChanged();
}

void TVEScrollBar::SetSize(int value)
{
    m_Size = std::max(value, 0);
    PropertiesChanged();
}

void TVEScrollBar::SetStyle(TScrollBarStyle value)
{
    m_Style = value;
    PropertiesChanged();
}

void TVEScrollBar::SetThumbSize(int value)
{
    m_ThumbSize = std::max(value, 0);
    PropertiesChanged();
}

// With ParentColor, the bar receives a default-constructed palette. Otherwise the Button and
// Window roles are set to the opaque RGB of m_Color on a copy of the bar's palette.
void TVEScrollBar::ApplyProperties()
{
    QScrollBar* bar = Bar();
    bar->setTracking(m_Tracking);
    if (m_ParentColor) {
        bar->setPalette(QPalette());
    } else {
        const TArgb argb = ColorToArgb(m_Color, 255);
        QPalette palette = bar->palette();
        const QColor color(ArgbRed(argb), ArgbGreen(argb), ArgbBlue(argb));
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::Window, color);
        bar->setPalette(palette);
    }
    // A new thickness takes effect through the scroll area's layout, which the margins call redoes.
    bar->updateGeometry();
    m_Editor.setViewportMargins(m_Editor.viewportMargins());
}

// ---------------------------------------------------------------------------------------------
// TVisualEditorBase

TVisualEditorBase::TVisualEditorBase(QWidget* parent)
    : QAbstractScrollArea(parent), m_Buffer(std::make_unique<TVEBitmap>()),
      m_BackColor(ColorToArgb(kClWindow, 255)), m_Grid(std::make_unique<TVEGrid>(*this)),
      m_HorzScrollBar(std::make_unique<TVEScrollBar>(*this, sbHorizontal)),
      m_UndoRedo(std::make_unique<TVEUndoRedo>()),
      m_VertScrollBar(std::make_unique<TVEScrollBar>(*this, sbVertical))
{
    // The viewport is marked opaque and is never filled by Qt, because each paint copies the whole
    // buffer over it. Both bars start off until the first Update decides.
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const auto install = [this](TVEScrollBar& settings, Qt::Orientation orientation) {
        // The editor takes ownership of the bar. Only the settings pointer refers back, and the
        // destructor detaches it.
        auto* bar = new TVEQtScrollBar(orientation, &settings);
        if (orientation == Qt::Horizontal)
            setHorizontalScrollBar(bar);
        else
            setVerticalScrollBar(bar);
        bar->setRange(0, 0);
        bar->setSingleStep(settings.Increment());
        // Line, page and end requests go through the settings (smooth scrolling, a page of the whole
        // client); thumb moves arrive as value changes in scrollContentsBy.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, &settings](int action) {
            TVEScrollCode code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
            case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
            case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
            case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
            case QAbstractSlider::SliderToMinimum: code = scTop; break;
            case QAbstractSlider::SliderToMaximum: code = scBottom; break;
            default: return;
            }
            try {
                // Undo the slider's own step; the settings decide where it goes.
                bar->setSliderPosition(settings.Position());
                settings.ScrollMessage(code);
                bar->setSliderPosition(settings.Position());
            } catch (const std::exception& e) {
                ReportHandlerError("scroll", e);
            }
        });
    };
    install(*m_HorzScrollBar, Qt::Horizontal);
    install(*m_VertScrollBar, Qt::Vertical);
}

// The settings are unique_ptr members, destroyed before the QAbstractScrollArea base that owns the
// bars. The handlers that capture the settings are disconnected, and setting m_SyncingBar makes
// scrollContentsBy ignore value changes during teardown.
TVisualEditorBase::~TVisualEditorBase()
{
    // The bars outlive the settings they refer to; nothing may reach the settings any more.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->disconnect(this);
        if (auto* own = dynamic_cast<TVEQtScrollBar*>(bar))
            own->Detach();
    }
    m_SyncingBar = true;
}

// Returns an empty document, so without a larger size the scroll ranges are just the margins and
// no bar is shown.
TPoint TVisualEditorBase::GetDocumentSize() const
{
    return {0, 0};
}

void TVisualEditorBase::AfterPaint()
{
}

void TVisualEditorBase::PaintContent()
{
}

// Brackets nest. Only the outermost EndUpdate recomputes ranges and bars and redraws. Each
// BeginUpdate needs exactly one EndUpdate.
void TVisualEditorBase::BeginUpdate()
{
    ++m_UpdateCount;
}

void TVisualEditorBase::EndUpdate()
{
    VE_ASSERT(m_UpdateCount > 0, "Unpaired EndUpdate");
    if (--m_UpdateCount > 0)
        return;
    UpdateScrollRanges();
    UpdateScrollBars();
    Redraw();
}

// Always marks the buffer dirty. Inside a bracket that is all it does, and the closing EndUpdate
// paints. Outside a bracket, the repaint is synchronous, so the screen is current when this
// returns.
void TVisualEditorBase::Redraw()
{
    m_Dirty = true;
    if (m_UpdateCount > 0)
        return;
    // Inside a paint (a host hook asking for a redraw) a nested repaint is not allowed: queue one.
    if (m_Painting)
        viewport()->update();
    else
        viewport()->repaint();
}

// The buffer is rebuilt only when dirty, and never inside a bracket. The layers are background,
// hook, grid, hook, content. The dirty flag is cleared only after all of them succeed, so a
// throwing hook leaves the buffer to be rebuilt on the next paint.
void TVisualEditorBase::RenderBuffer()
{
    if (m_UpdateCount > 0 || !m_Dirty)
        return;
    m_Buffer->Clear(m_BackColor);
    if (OnPaintBeforeGrid)
        OnPaintBeforeGrid(*this, *m_Buffer);
    DrawGrid();
    if (OnPaintAfterGrid)
        OnPaintAfterGrid(*this, *m_Buffer);
    PaintContent();
    m_Dirty = false;
}

// Grid lines sit at document multiples of the size. With a size of 10 and a view left of -23, the
// offset is 7 and the first column is at client x 3, which is document x -20. Rows and columns are
// counted from size minus one, so every line falls inside the buffer and the unclipped writes stay
// in bounds.
void TVisualEditorBase::DrawGrid()
{
    if (!m_Grid->Visible())
        return;
    const TArgb color = ColorToArgb(m_Grid->Color(), 255);
    const int s = m_Grid->Size();
    const TVERect view = GetViewRect();
    const int ox = PositiveMod(view.Left, s);
    const int oy = PositiveMod(view.Top, s);
    TVEBitmap& b = *m_Buffer;
    const int rows = (b.Height() - 1) / s;
    const int cols = (b.Width() - 1) / s;
    switch (m_Grid->Kind()) {
    case gkDot:
        for (int r = 0; r < rows; ++r) {
            const int y = s - oy + r * s;
            TArgb* line = b.GetScanLine(y);
            for (int c = 0; c < cols; ++c)
                line[s - ox + c * s] = color;
        }
        break;
    case gkLine:
        for (int r = 0; r < rows; ++r)
            b.HorzLineUnclipped(0, s - oy + r * s, b.Width(), color);
        for (int c = 0; c < cols; ++c)
            b.VertLineUnclipped(s - ox + c * s, 0, b.Height() - 1, color);
        break;
    case gkDashDot:
        break;
    }
}

// Moves the origin by the deltas from SetPosition, clamped to int. It then redraws and notifies
// the host. The viewport pixels are not shifted.
void TVisualEditorBase::ScrollBy(int dx, int dy)
{
    m_ViewOrigin.X = ToInt(qint64(m_ViewOrigin.X) + dx);
    m_ViewOrigin.Y = ToInt(qint64(m_ViewOrigin.Y) + dy);
    Redraw();
    if (OnViewRectChanged)
        OnViewRectChanged(*this);
}

// Right and bottom are qint64, so an origin near the int limit plus the client size does not wrap.
TVERect TVisualEditorBase::GetViewRect() const
{
    const QSize client = viewport()->size();
    return {m_ViewOrigin.X, m_ViewOrigin.Y, qint64(m_ViewOrigin.X) + client.width(),
            qint64(m_ViewOrigin.Y) + client.height()};
}

TPoint TVisualEditorBase::ClientToDocument(const TPoint& p) const
{
    return {ToInt(qint64(p.X) + m_ViewOrigin.X), ToInt(qint64(p.Y) + m_ViewOrigin.Y)};
}

TPoint TVisualEditorBase::DocumentToClient(const TPoint& p) const
{
    return {ToInt(qint64(p.X) - m_ViewOrigin.X), ToInt(qint64(p.Y) - m_ViewOrigin.Y)};
}

TRect TVisualEditorBase::DocumentRectToClient(const TVERect& r) const
{
    return {ToInt(r.Left - m_ViewOrigin.X), ToInt(r.Top - m_ViewOrigin.Y), ToInt(r.Right - m_ViewOrigin.X),
            ToInt(r.Bottom - m_ViewOrigin.Y)};
}

// Skipped while the bars are blocked, because ScrollBarsUnBlock recomputes the ranges when the
// last block ends.
void TVisualEditorBase::UpdateScrollRanges()
{
    if (m_ScrollBarsBlockCount > 0)
        return;
    // One walk of the document for both bars.
    const TPoint size = GetDocumentSize();
    m_HorzScrollBar->UpdateRange(size);
    m_VertScrollBar->UpdateRange(size);
}

// The vertical bar is decided first. If it is needed, the horizontal page is computed as if the
// vertical bar were shown. Otherwise a needed horizontal bar shrinks the vertical page. For
// example, a 470-pixel range in a 480-pixel client minus a 17-pixel bar gives a limit of 7, so the
// vertical bar appears as well. The flag stops nested calls from SetRange or viewport resizes.
void TVisualEditorBase::UpdateScrollBars()
{
    if (m_ScrollBarsBlockCount > 0 || m_UpdatingScrollBars)
        return;
    m_UpdatingScrollBars = true;
    auto done = MakeScopeGuard([this] { m_UpdatingScrollBars = false; });
    if (m_VertScrollBar->NeedsBar()) {
        m_HorzScrollBar->Update(false, true);
        m_VertScrollBar->Update(true, false);
    } else {
        if (m_HorzScrollBar->NeedsBar())
            m_VertScrollBar->Update(false, true);
        else
            m_VertScrollBar->Update(false, false);
        m_HorzScrollBar->Update(true, false);
    }
}

// Nests like update brackets. Range and bar updates are skipped until the matching
// ScrollBarsUnBlock, which then does a full refresh and redraw.
void TVisualEditorBase::ScrollBarsBlock()
{
    ++m_ScrollBarsBlockCount;
}

void TVisualEditorBase::ScrollBarsUnBlock()
{
    VE_ASSERT(m_ScrollBarsBlockCount > 0, "Unpaired ScrollBars UnBlock");
    if (--m_ScrollBarsBlockCount > 0)
        return;
    UpdateScrollRanges();
    UpdateScrollBars();
    Redraw();
}

// The comparison is done on the converted ARGB value, so two colour values that convert to the
// same pixel do not cause a redraw.
void TVisualEditorBase::SetColor(TColor value)
{
    const TArgb argb = ColorToArgb(value, 255);
    if (argb == m_BackColor)
        return;
    m_BackColor = argb;
    Redraw();
}

void TVisualEditorBase::SetBorderStyle(TVEBorderStyle value)
{
    if (value == m_BorderStyle)
        return;
    m_BorderStyle = value;
    setFrameStyle(value == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TVisualEditorBase::ReportHandlerError(const char* where, const std::exception& error)
{
    qWarning("Design surface (%s): %s", where, error.what());
}

// m_Painting makes any Redraw from a hook queue a repaint instead of recursing. The buffer is
// copied even if rendering threw. AfterPaint runs after the painter is released.
void TVisualEditorBase::paintEvent(QPaintEvent* /*event*/)
{
    try {
        m_Painting = true;
        auto done = MakeScopeGuard([this] { m_Painting = false; });
        RenderBuffer();
    } catch (const std::exception& e) {
        ReportHandlerError("paint", e);
    }
    {
        QPainter painter(viewport());
        m_Buffer->DrawToDC(painter, 0, 0);
    }
    try {
        AfterPaint();
    } catch (const std::exception& e) {
        ReportHandlerError("paint", e);
    }
}

// The base handles the event first, so the viewport already has its new size when ViewportResized
// reads it.
bool TVisualEditorBase::viewportEvent(QEvent* event)
{
    const bool result = QAbstractScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        try {
            ViewportResized();
        } catch (const std::exception& e) {
            ReportHandlerError("resize", e);
        }
    }
    return result;
}

// The ranges are recomputed with the bar-update flag set, so the SetRange calls inside do not each
// lay out the bars. One UpdateScrollBars follows. When the resize came from a bar update, that
// call returns early, and the outer update finishes the layout.
void TVisualEditorBase::ViewportResized()
{
    const bool fromBarUpdate = m_UpdatingScrollBars;
    {
        m_UpdatingScrollBars = true;
        auto restore = MakeScopeGuard([&] { m_UpdatingScrollBars = fromBarUpdate; });
        UpdateScrollRanges();
    }
    if (m_HorzScrollBar->Visible() || m_VertScrollBar->Visible())
        UpdateScrollBars();
    // A zero-area viewport frees the buffer's handles instead of sizing it to nothing.
    const QSize client = viewport()->size();
    if (client.width() > 0 && client.height() > 0)
        m_Buffer->SetSize(client.width(), client.height());
    else
        m_Buffer->FreeHandles();
    if (fromBarUpdate && m_UpdateCount == 0) {
        // A bar shown or hidden by a bar update: whoever updates the bars redraws next (EndUpdate,
        // ScrollBarsUnBlock); a queued repaint covers the other callers, without painting twice.
        m_Dirty = true;
        viewport()->update();
    } else {
        Redraw();
    }
    if (OnViewRectChanged)
        OnViewRectChanged(*this);
}

void TVisualEditorBase::wheelEvent(QWheelEvent* event)
{
    event->accept();
    try {
        // Some platforms turn a Shift+wheel into a horizontal turn; it still scrolls vertically here.
        int delta = event->angleDelta().y();
        if (delta == 0)
            delta = event->angleDelta().x();
        // One wheel notch reports 120. With 3 wheel lines, a notch up gives 120 × -30 / 120, so
        // the view scrolls up 30 pixels, or 3 with Shift.
        const int lines = QApplication::wheelScrollLines();
        const int step = (event->modifiers() & Qt::ShiftModifier) ? -lines : -10 * lines;
        m_VertScrollBar->SetPosition(ToInt(qint64(m_VertScrollBar->Position()) + qint64(delta) * step / 120));
        // A drag in progress follows the scrolled document.
        QMouseEvent move(QEvent::MouseMove, event->position(), event->globalPosition(), Qt::NoButton,
                         event->buttons(), event->modifiers());
        mouseMoveEvent(&move);
    } catch (const std::exception& e) {
        ReportHandlerError("wheel", e);
    }
}

void TVisualEditorBase::keyPressEvent(QKeyEvent* event)
{
    // Not QAbstractScrollArea's: its arrow and page keys would scroll the view.
    QWidget::keyPressEvent(event);
}

// Both settings are read from the bars, whichever one moved. SetPosition does nothing for the bar
// whose value already matches.
void TVisualEditorBase::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The bars moved (thumb, wheel over a bar): the settings follow and scroll the view. The
    // viewport's pixels are never scrolled; the buffer is rendered again.
    if (m_SyncingBar)
        return;
    try {
        m_HorzScrollBar->SetPosition(horizontalScrollBar()->value());
        m_VertScrollBar->SetPosition(verticalScrollBar()->value());
    } catch (const std::exception& e) {
        ReportHandlerError("scroll", e);
    }
}

void TVisualEditorBase::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::LayoutDirectionChange)
        return;
    // In right to left, the position is set to the range. SetPosition clamps that to the scroll
    // limit, which is the far end.
    try {
        // Right to left puts the vertical bar on the left and starts the view at the right end.
        if (m_HorzScrollBar->IsShown())
            m_HorzScrollBar->SetPosition(isRightToLeft() ? m_HorzScrollBar->Range() : 0);
        UpdateScrollBars();
    } catch (const std::exception& e) {
        ReportHandlerError("layout direction", e);
    }
}

// The bars and the first full paint are done only on the first show. Later shows rely on the
// normal resize and redraw paths.
void TVisualEditorBase::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_ShownOnce)
        return;
    m_ShownOnce = true;
    try {
        UpdateScrollBars();
        Redraw();
    } catch (const std::exception& e) {
        ReportHandlerError("show", e);
    }
}
