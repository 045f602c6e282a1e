#pragma once

// Rows of the property editor as the page components describe them.

#include <QImage>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Rows of the property editor as the page components describe them: which published property a row
// edits, under which category and caption, with which cell editor and within which limits.

// The cell editor of a row. One byte: values outside the named ones can be stored and give no row.
enum class TVLItemEditorKind : std::uint8_t
{
    Alignment = 0,     // "left", "center", "right"
    Binary = 1,        // two-state row (TVLBinaryItemDescription)
    BorderStyle = 2,   // border styles with pictures
    Color = 3,         // web colours with a preview
    EditorButton = 4,  // opens a separate editor (TVLEditorItemDescription)
    FontName = 5,      // installed fonts with a preview
    FontStyle = 6,     // "bold" and "italic"
    FixedList = 7,     // drop-down list, no free text
    EditableList = 8,  // drop-down list with free text
    LibraryImage = 9,  // library picture chooser (TVLImageLocItemDescription for the reset button)
    Integer = 10,      // spin field within limits (TVLIntegerItemDescription)
    RepeatMode = 11,   // "repeat", "repeat-x", "repeat-y", "no-repeat"
    LibraryFlash = 12, // library Flash chooser
    Text = 13,         // free text
    LayoutExpert = 14, // button row opening the layout expert (TVLLayoutExpertEditor)
};

// Which separate editor an editor-button row opens (TVLEditorItemDescription::EditorTag).
namespace VLEditorTag
{
inline constexpr std::uint8_t TextEditor = 0;       // rich-text editor
inline constexpr std::uint8_t ValuesEditor = 1;     // values editor
inline constexpr std::uint8_t ExpertLayout = 2;     // layout expert, on TVLLayoutExpertEditor only
inline constexpr std::uint8_t LongStringEditor = 3; // long-text editor
}

// One row of the property editor: the property it edits, its category and caption, editor kind and
// whether it is offered when several components are selected.
class TVLItemDescription
{
public:
    // Category and caption arrive already translated; the property name never is.
    TVLItemDescription(QString propertyName, QString category, QString caption,
                       TVLItemEditorKind editorKind, bool multiSelect);
    virtual ~TVLItemDescription();
    TVLItemDescription(const TVLItemDescription&) = delete;
    TVLItemDescription& operator=(const TVLItemDescription&) = delete;

    // Same property (case-sensitive) edited with the same kind of editor.
    virtual bool Matches(const TVLItemDescription& other) const;

    bool MultiSelect() const { return m_MultiSelect; }
    const QString& Category() const { return m_Category; }
    const QString& Caption() const { return m_Caption; }
    TVLItemEditorKind EditorKind() const { return m_EditorKind; }
    const QString& PropertyName() const { return m_PropertyName; }

private:
    bool m_MultiSelect;
    QString m_Category;
    QString m_Caption;
    TVLItemEditorKind m_EditorKind;
    QString m_PropertyName;
};

// A row that opens a separate editor, chosen by its tag (VLEditorTag).
class TVLEditorItemDescription : public TVLItemDescription
{
public:
    using TVLItemDescription::TVLItemDescription;

    std::uint8_t EditorTag() const { return m_EditorTag; }
    void SetEditorTag(std::uint8_t value) { m_EditorTag = value; }

private:
    std::uint8_t m_EditorTag = VLEditorTag::TextEditor;
};

// The layout expert's button row, optionally with a reset-size button.
class TVLLayoutExpertEditor : public TVLEditorItemDescription
{
public:
    using TVLEditorItemDescription::TVLEditorItemDescription;

    bool ShowResetButton() const { return m_ShowResetButton; }
    void SetShowResetButton(bool value) { m_ShowResetButton = value; }

private:
    bool m_ShowResetButton = false;
};

// A library-picture row; ShowResetButton adds the button that restores the picture's own size.
class TVLImageLocItemDescription : public TVLItemDescription
{
public:
    using TVLItemDescription::TVLItemDescription;

    bool ShowResetButton() const { return m_ShowResetButton; }
    void SetShowResetButton(bool value) { m_ShowResetButton = value; }

private:
    bool m_ShowResetButton = false;
};

// An integer row with its inclusive limits.
class TVLIntegerItemDescription : public TVLItemDescription
{
public:
    using TVLItemDescription::TVLItemDescription;

    int MaxValue() const { return m_MaxValue; }
    int MinValue() const { return m_MinValue; }
    void SetMaxValue(int value) { m_MaxValue = value; }
    void SetMinValue(int value) { m_MinValue = value; }

private:
    int m_MaxValue = 5000;
    int m_MinValue = -5000;
};

// A two-state row: the texts are the values written to the property (never translated); the
// pictures are shared value pictures, not owned.
class TVLBinaryItemDescription : public TVLItemDescription
{
public:
    using TVLItemDescription::TVLItemDescription;

    bool UsePictures() const { return m_UsePictures; }
    const QImage* FalsePicture() const { return m_FalsePicture; }
    const QImage* TruePicture() const { return m_TruePicture; }
    const QString& FalseText() const { return m_FalseText; }
    const QString& TrueText() const { return m_TrueText; }

    void SetUsePictures(bool value) { m_UsePictures = value; }
    void SetFalsePicture(const QImage* value) { m_FalsePicture = value; }
    void SetTruePicture(const QImage* value) { m_TruePicture = value; }
    void SetFalseText(const QString& value) { m_FalseText = value; }
    void SetTrueText(const QString& value) { m_TrueText = value; }

private:
    bool m_UsePictures = false;
    const QImage* m_FalsePicture = nullptr;
    const QImage* m_TruePicture = nullptr;
    QString m_FalseText = QStringLiteral("False");
    QString m_TrueText = QStringLiteral("True");
};

// An ordered list that owns its rows.
class TVLItemDescriptionList
{
public:
    TVLItemDescriptionList();
    ~TVLItemDescriptionList();
    TVLItemDescriptionList(const TVLItemDescriptionList&) = delete;
    TVLItemDescriptionList& operator=(const TVLItemDescriptionList&) = delete;

    // Appends the row and returns it.
    TVLItemDescription& Add(std::unique_ptr<TVLItemDescription> row);

    // Makes a row of class TRow, appends it and returns it so that its own fields can be set.
    template <std::derived_from<TVLItemDescription> TRow>
    TRow& AddItem(const QString& propertyName, const QString& category, const QString& caption,
                  TVLItemEditorKind editorKind, bool multiSelect)
    {
        auto row = std::make_unique<TRow>(propertyName, category, caption, editorKind, multiSelect);
        TRow& result = *row;
        Add(std::move(row));
        return result;
    }

    // Takes the row out without freeing it; empty when the row is not in the list.
    std::unique_ptr<TVLItemDescription> Extract(const TVLItemDescription* row);

    TVLItemDescription& GetItem(int index) const;
    int Count() const { return static_cast<int>(m_Items.size()); }
    void Clear();

    // Rows of the list that match row, row itself included when it is in the list.
    int CountMatches(const TVLItemDescription& row) const;
    // True when no row of the list other than row itself matches it.
    bool IsUnique(const TVLItemDescription& row) const;

    // By Category + "," + Caption (Caption alone without a category), ignoring ASCII case; equal
    // keys keep their order.
    void SortByCategory();
    // By Caption, ignoring ASCII case; equal keys keep their order.
    void SortByCaption();

private:
    template <typename KeyOf>
    void SortBy(KeyOf keyOf);

    std::vector<std::unique_ptr<TVLItemDescription>> m_Items;
};

// Orders two texts ignoring the case of ASCII letters only, other characters by their UTF-16 code;
// negative, zero or positive.
int CompareRowKeys(QStringView a, QStringView b);

// The pictures of the two-state rows ("GET", "POST", "SWFLOW", "SWFHIGH", "BTNSCROLL", "BTNFIXED"):
// 16×16 transparent glyphs made on first use and kept until the program ends.
class TVLValuePictures
{
public:
    TVLValuePictures();
    TVLValuePictures(const TVLValuePictures&) = delete;
    TVLValuePictures& operator=(const TVLValuePictures&) = delete;

    // The picture of that name (exact match); nullptr for an unknown name.
    const QImage* Find(QStringView name) const;

private:
    std::vector<std::pair<QString, QImage>> m_Pictures;
};

// The one set of value pictures.
const TVLValuePictures& ValuePictures();
