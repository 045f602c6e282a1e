#pragma once

// The Text page kind: a box of rich text, shown on the design surface as the page will show it and
// exported as a div holding the text's HTML, with a style rule of its own for its look.

#include "CoreActionsUtils.h"
#include "CoreComponentBase.h"
#include "VEBitmap.h"

#include <QBuffer>
#include <QString>

class QTextDocument;

#include <memory>

// The kinds an action may aim at a Text: BackColor, Border, Position, Text, Visibility.
TArrayActionsClass& InitTextActionClasses();

// Holds its rich text as a stored stream (RVText is its Base64), the stream last prepared for an
// export, and the cached rendering of the text for the design surface.
class TVEComponentText : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentText(TVEDocument* document);
    ~TVEComponentText() override;

    static QString GetTypeName() { return QStringLiteral("Text"); }
    static int GetDefaultWidth() { return 100; }
    static int GetDefaultHeight() { return 25; }

    // Own properties and the rich text; a different text asks for a new rendering.
    void Assign(const TVEPersistent& source) override;
    // Border, background (unless transparent), then the cached rendering of the text, rendered
    // again when it is stale or of another size and the component is not being resized.
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    // The end of a resize renders the text again.
    void SetState(TVEComponentStates value) override;

    void CreateEvents() override;
    // A div with the events that have actions, the prepared text's HTML inside.
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    // The div's rule; its border box is the component's bounds.
    void WriteCSS(TScriptGenerator& generator) override;
    // The Text actions of the events, then this text against the shared style table.
    void PrepareContent(TVLReportRichView* reportRichView, TVLActionLibrary* library) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    bool ReplaceRichText(const QByteArray& stream) override;

    // Colours read as "#RRGGBB" and are written from that form (alpha 255).
    QString BackColor() const;
    void SetBackColor(const QString& value);
    bool BackTransparent() const { return m_BackTransparent; }
    void SetBackTransparent(bool value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    const QString& BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(const QString& value);
    int BorderWidth() const { return m_BorderWidth; }
    void SetBorderWidth(int value);
    static constexpr int DefaultMargins = 5;
    int Margins() const { return m_Margins; }
    // Kept between 0 and 255.
    void SetMargins(int value);
    // Base64 of the stored stream; writing it asks the rich-text services to clean the stream.
    QString RVText() const;
    void SetRVText(const QString& value);

    // The style painted and exported: "none", "inset", "outset" or "solid".
    QString EffectiveBorderStyle() const;
    // The border's thickness: 0 under "none", else BorderWidth, at most half the smaller side.
    int FrameWidth() const;

    QBuffer& RVStream() { return *m_RVStream; }
    QBuffer& PreparedStream() { return *m_PreparedStream; }
    // Replaces the stored stream's bytes (rewound).
    void SetRichText(const QByteArray& stream);
    // False when the stored stream cannot be read (damaged, too large, newer or foreign): it is then
    // kept as it is, and shown and exported as an empty text.
    bool RichTextReadable() const;
    bool NeedsRender() const { return m_NeedsRender; }
    void SetNeedsRender() { m_NeedsRender = true; }
    // How often the text was rendered (the cache's proof).
    int RenderCount() const { return m_RenderCount; }

private:
    void Render(int width, int height);

    TArgb m_BackColor = 0xFFC0C0C0;
    bool m_BackTransparent = true;
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("none");
    int m_BorderWidth = 2;
    int m_Margins = DefaultMargins;
    bool m_NeedsRender = true;
    int m_RenderCount = 0;
    std::unique_ptr<TVEBitmap> m_Rendering;
    // The text laid out, kept while the stream and the margins it was made from stay.
    std::unique_ptr<QTextDocument> m_Layout;
    QByteArray m_LayoutSource;
    int m_LayoutMargins = -1;
    std::unique_ptr<QBuffer> m_RVStream;
    std::unique_ptr<QBuffer> m_PreparedStream;
};

// Registers the Text kind with the component classes (once).
void RegisterTextKinds();
