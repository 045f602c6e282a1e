#pragma once

// The scrolling design surface: a back-buffered QAbstractScrollArea with a grid, two scroll bars
// driven by the document's extent, update brackets and the paint pipeline. It knows no components;
// the document and its size come from a subclass (TVisualEditorDev).

#include "VEBitmap.h"
#include "VEMath.h"
#include "VEScopeGuard.h"
#include "VEUndoRedo.h"
#include "VEUtils.h"
#include "clRTTI.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

class QScrollBar;
class TVisualEditorBase;

enum TGridDrawMode { dmColor, dmInvert };
enum TGridKind { gkDashDot, gkDot, gkLine };
enum TGridSnapKind { skAlways, skNone };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };
enum TVEBorderStyle { bsNone, bsSingle };
VE_ENUM_NAMES(TGridDrawMode, "dmColor", "dmInvert");
VE_ENUM_NAMES(TGridKind, "gkDashDot", "gkDot", "gkLine");
VE_ENUM_NAMES(TGridSnapKind, "skAlways", "skNone");
VE_ENUM_NAMES(TScrollBarStyle, "ssRegular", "ssFlat", "ssHotTrack");

// What a scroll bar is asked to do: one line or page up (left) or down (right), go to a thumb
// position (dropped or still dragged), to either end, or nothing (the end of a scroll).
enum TVEScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbPosition, scThumbTrack, scTop, scBottom, scEndScroll };

// Grid settings of a surface; every visible change redraws it. SnapKind is read by the mouse and
// keyboard logic only.
class TVEGrid : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    explicit TVEGrid(TVisualEditorBase& editor);

    TColor Color() const { return m_Color; }
    void SetColor(TColor value);
    TGridDrawMode DrawMode() const { return m_DrawMode; }
    void SetDrawMode(TGridDrawMode value);
    TGridKind Kind() const { return m_Kind; }
    void SetKind(TGridKind value);
    int Size() const { return m_Size; }
    // A value of 0 or less becomes 1.
    void SetSize(int value);
    TGridSnapKind SnapKind() const { return m_SnapKind; }
    void SetSnapKind(TGridSnapKind value) { m_SnapKind = value; }
    bool Visible() const { return m_Visible; }
    void SetVisible(bool value);

private:
    template <typename T>
    void Change(T& field, T value);

    TVisualEditorBase& m_Editor;
    TGridDrawMode m_DrawMode = dmInvert;
    TColor m_Color;
    TGridKind m_Kind = gkDot;
    int m_Size = 10;
    TGridSnapKind m_SnapKind = skAlways;
    bool m_Visible = true;
};

// One scroll bar of a surface: its settings, its range (margin plus the document's extent), the
// largest position and the position, kept in step with the QScrollBar the surface shows. Line and
// page requests go through ScrollMessage, which can scroll smoothly in small timed steps.
class TVEScrollBar : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    TVEScrollBar(TVisualEditorBase& editor, TScrollBarKind kind);
    ~TVEScrollBar() override;

    // From another bar: Visible, Range, Position and Increment.
    void Assign(const TVEPersistent& source) override;

    // Range := Margin + the document's extent along this bar's axis (Size: the editor's
    // GetDocumentSize, taken once for both bars).
    void UpdateRange(const TPoint& size);
    // The client extent along this bar's axis, corrected for the other bar: ControlSB false and
    // AssumeSB true counts the other bar as shown, both false counts it as hidden.
    int ControlSize(bool controlSB, bool assumeSB) const;
    // True when the client (without the other bar) is shorter than Range.
    bool NeedsBar() const;
    // Recomputes ScrollLimit and the page size, shows or hides the bar, and re-clamps Position.
    void Update(bool controlSB, bool assumeSB);
    // Position := Value clamped to 0 .. ScrollLimit; a change scrolls the surface's view.
    void SetPosition(int value);
    // A line, page, thumb or end request; Pos is the thumb position of the two thumb codes.
    void ScrollMessage(TVEScrollCode code, int pos = 0);

    TScrollBarKind Kind() const { return m_Kind; }
    int Increment() const { return m_Increment; }
    // 1 .. 32767; ignored while Smooth is on (then Update derives it from the page).
    void SetIncrement(int value);
    int PageIncrement() const { return m_PageIncrement; }
    int Position() const { return m_Position; }
    int Range() const { return m_Range; }
    int ScrollLimit() const { return m_ScrollLimit; }
    int Margin() const { return m_Margin; }
    void SetMargin(int value);
    bool Visible() const { return m_Visible; }
    void SetVisible(bool value);
    bool Tracking() const { return m_Tracking; }
    void SetTracking(bool value);
    bool Smooth() const { return m_Smooth; }
    void SetSmooth(bool value) { m_Smooth = value; }
    int SmoothDelay() const { return m_SmoothDelay; }
    int ButtonSize() const { return m_ButtonSize; }
    void SetButtonSize(int value);
    TColor Color() const { return m_Color; }
    void SetColor(TColor value);
    bool ParentColor() const { return m_ParentColor; }
    void SetParentColor(bool value);
    // Thickness in pixels; 0 is the style's own.
    int Size() const { return m_Size; }
    void SetSize(int value);
    TScrollBarStyle Style() const { return m_Style; }
    void SetStyle(TScrollBarStyle value);
    int ThumbSize() const { return m_ThumbSize; }
    void SetThumbSize(int value);
    // The bar is on screen (it is visible and the document does not fit).
    bool IsShown() const;
    // The bar's thickness on screen when shown.
    int Thickness() const;

private:
    void SetRange(int value);
    QScrollBar* Bar() const;
    TVEScrollBar& Other() const;
    // A changed appearance reaches the bar at its next Update.
    void PropertiesChanged();
    void ApplyProperties();
    // Moves the QScrollBar's value without letting it scroll the view back.
    void SyncBar();
    void SmoothScroll(int direction, int stepSize, int steps, int remainder);

    TVisualEditorBase& m_Editor;
    TScrollBarKind m_Kind;
    int m_Increment = 8;
    int m_PageIncrement = 80;
    int m_Position = 0;
    int m_Range = 0;
    int m_ScrollLimit = 0;
    int m_Margin = 0;
    bool m_Visible = true;
    bool m_Tracking = true;
    bool m_Smooth = false;
    int m_SmoothDelay = 10;
    int m_ButtonSize = 0;
    TColor m_Color;
    bool m_ParentColor = true;
    int m_Size = 0;
    TScrollBarStyle m_Style = ssRegular;
    int m_ThumbSize = 0;
    int m_PageDivisor = 12;
    int m_LineDivisor = 4;
    bool m_PropertiesPending = true;
};

// The design surface: owns the back buffer, the grid, the two scroll bars and the document's undo
// manager; counts open update brackets, during which repaints and scroll-bar work wait for the
// outermost EndUpdate. The buffer is rendered (RenderBuffer) only when dirty and no update is open,
// and presented on the viewport as it is; the viewport's background is never erased.
class TVisualEditorBase : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using TOnPaintAfterGrid = std::function<void(TVisualEditorBase& sender, TVEBitmap& buffer)>;
    using TOnViewRectChanged = std::function<void(TVisualEditorBase& sender)>;

    explicit TVisualEditorBase(QWidget* parent = nullptr);
    ~TVisualEditorBase() override;

    // The document's extent in document coordinates; the base has none.
    virtual TPoint GetDocumentSize() const;
    // Called after each presentation of the buffer.
    virtual void AfterPaint();
    // Draws the document into the buffer after the grid; the base draws nothing.
    virtual void PaintContent();

    void BeginUpdate();
    // Closes a bracket; the outermost recomputes the scroll ranges and bars and redraws. Without an
    // open bracket: assertion "Unpaired EndUpdate", and the count stays 0.
    virtual void EndUpdate();
    int UpdateCount() const { return m_UpdateCount; }
    // BeginUpdate now, EndUpdate when the returned guard goes out of scope (also on an exception).
    [[nodiscard]] auto UpdateGuard()
    {
        BeginUpdate();
        return MakeScopeGuard([this] { EndUpdate(); });
    }

    // Marks the buffer dirty; outside update brackets the surface is repainted before this returns.
    void Redraw();
    bool Dirty() const { return m_Dirty; }
    // Step 2 of the paint pipeline: when dirty and no update is open, clears the buffer to the back
    // colour, runs OnPaintBeforeGrid, the grid, OnPaintAfterGrid and PaintContent. Public so that
    // the rendering can be checked without a screen.
    void RenderBuffer();
    TVEBitmap& Buffer() { return *m_Buffer; }
    const TVEBitmap& Buffer() const { return *m_Buffer; }

    // Moves the view by (DX, DY), redraws and reports the new view rectangle.
    void ScrollBy(int dx, int dy);
    TPoint ViewOrigin() const { return m_ViewOrigin; }
    // (ViewOrigin, ViewOrigin + client size) in document coordinates.
    TVERect GetViewRect() const;
    TPoint ClientToDocument(const TPoint& p) const;
    TPoint DocumentToClient(const TPoint& p) const;
    TRect DocumentRectToClient(const TVERect& r) const;

    void UpdateScrollRanges();
    void UpdateScrollBars();
    // While blocked, scroll ranges and bars are left as they are; the last unblock recomputes them.
    void ScrollBarsBlock();
    // Without an open block: assertion "Unpaired ScrollBars UnBlock", and the count stays 0.
    void ScrollBarsUnBlock();
    [[nodiscard]] auto ScrollBarsBlockGuard()
    {
        ScrollBarsBlock();
        return MakeScopeGuard([this] { ScrollBarsUnBlock(); });
    }
    int ScrollBarsBlockCount() const { return m_ScrollBarsBlockCount; }

    TVEGrid& Grid() { return *m_Grid; }
    const TVEGrid& Grid() const { return *m_Grid; }
    TVEScrollBar& HorzScrollBar() { return *m_HorzScrollBar; }
    const TVEScrollBar& HorzScrollBar() const { return *m_HorzScrollBar; }
    TVEScrollBar& VertScrollBar() { return *m_VertScrollBar; }
    const TVEScrollBar& VertScrollBar() const { return *m_VertScrollBar; }
    // Writing a bar copies the given settings into the owned one.
    void SetHorzScrollBar(const TVEScrollBar& value) { m_HorzScrollBar->Assign(value); }
    void SetVertScrollBar(const TVEScrollBar& value) { m_VertScrollBar->Assign(value); }
    TVEUndoRedo& UndoRedo() { return *m_UndoRedo; }
    const TVEUndoRedo& UndoRedo() const { return *m_UndoRedo; }

    // The colour the buffer is cleared to (platform layout; system colours allowed) and its ARGB form.
    TColor Color() const { return ArgbToColor(m_BackColor); }
    void SetColor(TColor value);
    TArgb BackColor() const { return m_BackColor; }
    TVEBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TVEBorderStyle value);

    TOnPaintAfterGrid OnPaintAfterGrid;
    TOnPaintAfterGrid OnPaintBeforeGrid;
    TOnViewRectChanged OnViewRectChanged;

protected:
    // Qt's handlers: the viewport's paint, resize and wheel events, scrolling by the bars, and a
    // change of layout direction. Arrow keys are left to the subclass instead of scrolling.
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The viewport changed its size: ranges, bars, buffer, redraw, OnViewRectChanged.
    void ViewportResized();
    // Reports an exception caught at the border of a Qt handler, which it must not cross.
    static void ReportHandlerError(const char* where, const std::exception& error);

private:
    friend class TVEScrollBar;

    void DrawGrid();

    std::unique_ptr<TVEBitmap> m_Buffer;
    TVEBorderStyle m_BorderStyle = bsSingle;
    TArgb m_BackColor;
    std::unique_ptr<TVEGrid> m_Grid;
    std::unique_ptr<TVEScrollBar> m_HorzScrollBar;
    bool m_Dirty = true;
    int m_ScrollBarsBlockCount = 0;
    std::unique_ptr<TVEUndoRedo> m_UndoRedo;
    bool m_UpdatingScrollBars = false;
    std::unique_ptr<TVEScrollBar> m_VertScrollBar;
    TPoint m_ViewOrigin;
    int m_UpdateCount = 0;
    bool m_Painting = false;
    bool m_ShownOnce = false;
    // Set while the settings move a QScrollBar, so that its value change does not scroll back.
    bool m_SyncingBar = false;
};
