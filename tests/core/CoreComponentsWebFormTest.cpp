// Tests of the form kind: its element, reset and submit over its fields, helpers, painting, loading.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsWebForm.h"
#include "CoreExportContext.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

namespace
{
// Fixture for the form tests. SetUp registers the form, check, list and web-form component kinds
// before each test. The helpers render a form against every component on the page, so each one
// sees fields wherever they sit in the tree.
class CoreWebForm : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFormControlKinds();
        RegisterCheckControlKinds();
        RegisterListKinds();
        RegisterWebFormKinds();
    }

    // Adds a component of kind T under parentID, which defaults to the page root "0", and sets its
    // form field name. The tests below tie a field to a form only through this name, and the match
    // is case-sensitive.
    template <typename T>
    T& Field(const QString& formName, const QString& parentID = QStringLiteral("0"))
    {
        T& field = m_Page.Add<T>(parentID);
        field.SetFormFieldName(formName);
        return field;
    }
    // Every component of the page in tree order, as the export hands them over.
    std::unique_ptr<TVEComponentList> All()
    {
        auto list = std::make_unique<TVEComponentList>(false);
        m_Page.Page().GetChildren(*list, true);
        return list;
    }
    // Renders the form's element in HTML mode with a two-space indent. The empty last argument is
    // the set of excluded classes; the first test shows that putting the form's own class there
    // makes WriteHTML write nothing.
    QString HTML(TCoreComponentBase& form)
    {
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        form.WriteHTML(html, QString(), *All(), {});
        return html.Text();
    }
    // Renders the form's two handler functions, FnNameOnReset and FnNameOnSubmit, in JavaScript
    // mode.
    QString Script(TCoreComponentBase& form)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        form.WriteScript(script, *All(), QString());
        return script.Text();
    }
    // Collects the helper functions that the form's script depends on, computed over the same full
    // component list.
    TVLRequiredFunctions Required(TCoreComponentBase& form)
    {
        TVLRequiredFunctions functions;
        form.AddRequiredFunctions(functions, *All());
        return functions;
    }

    // Page editor that owns the page, its action library, and the save and load used by the
    // round-trip tests.
    TTestPageEditor m_Page;
};
} // namespace

// A fresh form is named Form1, measures 22 by 22 and uses Get. With no fields, both handler bodies
// are empty and no helper functions are needed.
TEST_F(CoreWebForm, ANewFormWritesAnEmptyElementAndEmptyFunctions)
{
    auto& form = m_Page.Add<TVEComponentForm>();
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ((std::pair{form.Width(), form.Height()}), (std::pair{22, 22}));
    EXPECT_EQ(form.m_Method, "Get");
    // The onReset and onSubmit attributes name the functions that Script writes, so renaming the
    // form changes both outputs together.
    EXPECT_EQ(HTML(form).toStdString(), "<form id=\"Form1\" name=\"Form1\" method=\"Get\""
                                        " onReset=\"FnForm1OnReset()\" onSubmit=\"FnForm1OnSubmit()\">\r\n</form>");
    EXPECT_EQ(Script(form).toStdString(), "function FnForm1OnReset()\r\n{\r\n}\r\n\r\n"
                                          "function FnForm1OnSubmit()\r\n{\r\n}");
    EXPECT_TRUE(Required(form).IsEmpty());

    TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
    form.WriteCSS(css);
    EXPECT_TRUE(css.Text().isEmpty());
    // Passing the form's class info as an excluded class suppresses the whole element, not just
    // its attributes.
    TScriptGenerator excluded(QString(), QString(), TScriptMode::smHTML);
    form.WriteHTML(excluded, QString(), *All(), {&TVEComponentForm::StaticClassInfo()});
    EXPECT_TRUE(excluded.Text().isEmpty());
}

TEST_F(CoreWebForm, ActionAndMethodStayInsideTheirAttributes)
{
    auto& form = m_Page.Add<TVEComponentForm>();
    struct TCase
    {
        const char* Action;
        const char* Method;
        const char* Attributes; // between the name and the event attributes
    };
    // Reading the expected text case by case: an action of only spaces is left out, surrounding
    // spaces are trimmed, and &, quotes, angle brackets and apostrophes become entities. Lowercase
    // "post" is written as Post. Any other method, including an empty one, is written as Get.
    for (const TCase& c : {
             TCase{"  ", "Post", " method=\"Post\""},
             TCase{" send.php?a=1&b=2 ", "post", " method=\"Post\" action=\"send.php?a=1&amp;b=2\""},
             TCase{"x\" onmouseover=\"alert(1)", "Get\" onclick=\"x", " method=\"Get\" action=\"x&quot; onmouseover=&quot;alert(1)\""},
             TCase{"</form><script>alert('x')</script>", "", " method=\"Get\" action=\"&lt;/form&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;\""},
         }) {
        // The same form is reused for every case, so the trace names the action being checked.
        SCOPED_TRACE(c.Action);
        form.m_Action = c.Action;
        form.m_Method = c.Method;
        EXPECT_EQ(HTML(form).toStdString(), std::string("<form id=\"Form1\" name=\"Form1\"") + c.Attributes +
                                                " onReset=\"FnForm1OnReset()\" onSubmit=\"FnForm1OnSubmit()\">\r\n</form>");
    }
}

// Only exact-case matches of the form's name count, only field kinds count, and fields inside a
// panel count as well.
TEST_F(CoreWebForm, ResetAndSubmitTreatTheFieldsThatNameTheFormWhereverTheyAre)
{
    auto& form = m_Page.Add<TVEComponentForm>();
    auto& box = m_Page.Add<TTestPanel>();
    auto& edit = Field<TVEComponentEdit>("Form1");
    auto& list = Field<TVEComponentListBox>("Form1", box.ID());
    list.SetSelectedIndex(2);
    // Names are numbered page-wide in creation order. This Edit becomes Edit2, which is why the
    // memo added later for Form1 is Memo2 rather than Memo1.
    Field<TVEComponentEdit>("form1");                 // differs in case: not a field
    Field<TVEComponentMemo>("Form2");                 // another form's
    auto& leaf = m_Page.Add<TTestLeaf>();             // has a FormName but is no field kind
    leaf.m_FormName = "Form1";
    auto& memo = Field<TVEComponentMemo>("Form1", box.ID());
    auto& check = Field<TVEComponentCheckBox>("Form1");
    auto& radio = m_Page.Add<TVEComponentRadioButton>();
    radio.SetFormFieldName("Form1");
    auto& combo = Field<TVEComponentComboBox>("Form1");
    // The index is set before any values are added, yet reset still writes 1 below.
    combo.SetSelectedIndex(1);
    for (const char* value : {"a", "b", "c"})
        combo.Values().AddValue(QString::fromLatin1(value));

    auto& message = *m_Page.Library().AddAction<TVLActionMessage>(QString());
    message.SetNewMessage("sent");
    // The message action goes on the form's own OnSubmit event, so it runs after the hidden inputs
    // are added.
    form.Events().FindEvent("OnSubmit")->InsertActionID(&TVLActionID::StaticClassInfo(), message.ID(), 0);

    const std::vector<TCoreComponentBase*> fields = form.Fields(*All());
    QStringList names;
    for (const TCoreComponentBase* f : fields)
        names << f->Name();
    // Tree order: the container's fields come where the container stands.
    EXPECT_EQ(names, QStringList({list.Name(), memo.Name(), edit.Name(), check.Name(), radio.Name(), combo.Name()}));

    // Reset differs by kind. Lists and combos restore a fixed selectedIndex taken from the
    // component (2 and 1). Edits and memos copy defaultValue, and check and radio buttons copy
    // defaultChecked. Submit adds one hidden input per field, in the same order.
    EXPECT_EQ(Script(form).toStdString(),
              "function FnForm1OnReset()\r\n{\r\n"
              "  getObject(\"ListBox1\").selectedIndex = \"2\"\r\n"
              "  getObject(\"Memo2\").value = getObject(\"Memo2\").defaultValue\r\n"
              "  getObject(\"Edit1\").value = getObject(\"Edit1\").defaultValue\r\n"
              "  getObject(\"CheckBox1\").checked = getObject(\"CheckBox1\").defaultChecked\r\n"
              "  getObject(\"RadioButton1\").checked = getObject(\"RadioButton1\").defaultChecked\r\n"
              "  getObject(\"ComboBox1\").selectedIndex = \"1\"\r\n"
              "}\r\n\r\n"
              "function FnForm1OnSubmit()\r\n{\r\n"
              "  addHiddenInput(\"Form1\", \"ListBox1\")\r\n"
              "  addHiddenInput(\"Form1\", \"Memo2\")\r\n"
              "  addHiddenInput(\"Form1\", \"Edit1\")\r\n"
              "  addHiddenInput(\"Form1\", \"CheckBox1\")\r\n"
              "  addHiddenInput(\"Form1\", \"RadioButton1\")\r\n"
              "  addHiddenInput(\"Form1\", \"ComboBox1\")\r\n"
              "  alert(\"sent\");\r\n"
              "}");
    // With fields present, the form needs exactly getObject and isVisible.
    EXPECT_EQ(Required(form), (TVLRequiredFunctions{rfGetObject, rfIsVisible}));
    // The element never holds the fields.
    EXPECT_EQ(HTML(form).count('<'), 2);
}

// Checks the index that reset writes for a combo box and a list box, each holding three values.
TEST_F(CoreWebForm, ResetPutsSelectsBackToTheOptionTheyShowWhenThePageLoads)
{
    auto& form = m_Page.Add<TVEComponentForm>();
    auto& combo = Field<TVEComponentComboBox>("Form1");
    auto& list = Field<TVEComponentListBox>("Form1");
    for (TVLValueContainer* values : {&combo.Values(), &list.Values()})
        for (const char* value : {"a", "b", "c"})
            values->AddValue(QString::fromLatin1(value));
    struct TCase
    {
        int Selected;
        const char* Combo; // without a preselected option, none is shown when the page loads
        const char* List;
    };
    // Worked case: with values a, b and c the valid indices are 0 to 2. Index 3 makes the combo
    // write "-1", while the list box writes the stored 3 unchanged. Index -1 gives "-1" for both.
    for (const TCase& c : {TCase{-1, "-1", "-1"}, TCase{0, "0", "0"}, TCase{2, "2", "2"}, TCase{3, "-1", "3"}}) {
        SCOPED_TRACE(c.Selected);
        combo.SetSelectedIndex(c.Selected);
        list.SetSelectedIndex(c.Selected);
        const QString script = Script(form);
        EXPECT_TRUE(script.contains(QStringLiteral("getObject(\"ComboBox1\").selectedIndex = \"%1\"\r\n").arg(c.Combo)))
            << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("getObject(\"ListBox1\").selectedIndex = \"%1\"\r\n").arg(c.List)));
    }
}

// Form1 owns Edit1, and Form2 owns Edit2 and Edit3. Each form's script may list only its own
// fields and its own actions.
TEST_F(CoreWebForm, EachOfTwoFormsTreatsOnlyItsOwnFields)
{
    auto& first = m_Page.Add<TVEComponentForm>();
    auto& second = m_Page.Add<TVEComponentForm>();
    second.m_Method = "Post";
    Field<TVEComponentEdit>("Form1");
    Field<TVEComponentEdit>("Form2");
    Field<TVEComponentEdit>("Form2");
    auto& reset = *m_Page.Library().AddAction<TVLActionMessage>(QString());
    reset.SetNewMessage("reset");
    // The reset message is attached to the second form only. Its alert must therefore close
    // FnForm2OnReset, right before FnForm2OnSubmit, and never appear in the first form's script.
    second.Events().FindEvent("OnReset")->InsertActionID(&TVLActionID::StaticClassInfo(), reset.ID(), 0);

    const QString one = Script(first);
    const QString two = Script(second);
    EXPECT_EQ(one.count("addHiddenInput(\"Form1\", \"Edit1\")"), 1);
    EXPECT_EQ(one.count("addHiddenInput"), 1);
    EXPECT_FALSE(one.contains("alert"));
    EXPECT_TRUE(two.contains("addHiddenInput(\"Form2\", \"Edit2\")\r\n  addHiddenInput(\"Form2\", \"Edit3\")"));
    EXPECT_TRUE(two.contains("getObject(\"Edit3\").defaultValue\r\n  alert(\"reset\");\r\n}\r\n\r\nfunction FnForm2OnSubmit()"))
        << two.toStdString();
    EXPECT_TRUE(HTML(second).startsWith("<form id=\"Form2\" name=\"Form2\" method=\"Post\""));

    // A form whose fields are all gone needs no helpers.
    m_Page.Editor().DeleteComponent(m_Page.Page().FindByName("Edit1")->ID(), false);
    // Once Edit1 is deleted, Form1 has no fields and so needs no helpers, while Form2 still has
    // two fields.
    EXPECT_TRUE(Required(first).IsEmpty());
    EXPECT_FALSE(Required(second).IsEmpty());
}

// Round trip: saving, loading and saving again must give identical bytes. The action's ampersand
// and quotes must also come back unchanged.
TEST_F(CoreWebForm, TheFormKeepsItsFieldsThroughALoadThatRenamesIt)
{
    auto& form = m_Page.Add<TVEComponentForm>();
    form.m_Action = "a&b \"c\"";
    form.m_Method = "Post";
    Field<TVEComponentEdit>("Form1");
    Field<TVEComponentCheckBox>("Form1");
    const QByteArray saved = m_Page.SaveBytes();
    m_Page.LoadBytes(saved);
    EXPECT_EQ(m_Page.SaveBytes(), saved);
    auto* read = dynamic_cast<TVEComponentForm*>(m_Page.Page().FindByName("Form1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Action, "a&b \"c\"");
    EXPECT_EQ(read->m_Method, "Post");

    // A stored name that is no identifier is replaced, and the fields follow; a stored method
    // outside the two choices reads as Get.
    QByteArray spoiled = saved;
    spoiled.replace("Name=\"Form1\"", "Name=\"1 bad\"");
    spoiled.replace("FormName=\"Form1\"", "FormName=\"1 bad\"");
    // The stored method is an escaped text that is neither Get nor Post, so loading must fall back
    // to Get.
    spoiled.replace("Method=\"Post\"", "Method=\"Put&quot;&gt;\"");
    m_Page.LoadBytes(spoiled);
    // The unusable name "1 bad" is replaced on load by the fresh name Form1. The two fields, which
    // were stored with the same bad FormName, must follow it.
    read = dynamic_cast<TVEComponentForm*>(m_Page.Page().FindByName("Form1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Method, "Get");
    EXPECT_EQ(read->Fields(*All()).size(), 2u);
}

// Before spoiling, forms Zq1 to Zq3 exist. Fields name Zq1, Zq1, Zq2 and Zq3, and each field's
// first event runs an action created with that same form name.
TEST_F(CoreWebForm, FormsReadUnderOneRefusedNameLeaveItsFieldsAndActionsToTheFirst)
{
    // Three forms: the first two stored under one name that is no identifier, the third under
    // another. Each has a field, the first two, and an action aimed at it.
    const char* stored[] = {"1 bad", "1 bad", "2 bad"};
    for (int i = 0; i < 3; ++i) {
        auto& form = m_Page.Add<TVEComponentForm>();
        form.SetName(QStringLiteral("Zq%1").arg(i + 1));
    }
    const char* named[] = {"Zq1", "Zq1", "Zq2", "Zq3"};
    for (const char* form : named) {
        auto& field = Field<TVEComponentEdit>(QString::fromLatin1(form));
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString::fromLatin1(form));
        field.Events().EventList().GetItem(0)->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
    }
    QByteArray spoiled = m_Page.SaveBytes();
    for (int i = 0; i < 3; ++i)
        spoiled.replace(QStringLiteral("\"Zq%1\"").arg(i + 1).toUtf8(), QByteArray("\"") + stored[i] + "\"");
    m_Page.LoadBytes(spoiled);

    // The forms take fresh names in reading order; what named "1 bad" follows the first of them.
    QStringList forms;
    // Reads the forms in child order and formats each as name:fieldcount.
    for (TVEComponent* c : m_Page.Page().Children())
        if (auto* form = dynamic_cast<TVEComponentForm*>(c))
            forms << QStringLiteral("%1:%2").arg(form->Name()).arg(form->Fields(*All()).size());
    // The two "1 bad" forms become Form1 and Form2 in reading order. Every field that named "1
    // bad" joins Form1, leaving Form2 empty. "2 bad" becomes Form3 and keeps its one field.
    EXPECT_EQ(forms, QStringList({"Form1:3", "Form2:0", "Form3:1"}));
    QStringList targets;
    for (int i = 0; i < m_Page.Library().Actions().Count(); ++i)
        targets << m_Page.Library().Actions().GetItem(i)->DstCmp();
    // The action targets are renamed the same way, so the three "1 bad" actions point at Form1 and
    // the last one at Form3.
    EXPECT_EQ(targets, QStringList({"Form1", "Form1", "Form1", "Form3"}));
}

// Expected counts: Form1 gets the page edit and the panel check box (2), Form2 gets the panel memo
// (1), and the third form gets none. The "form1" and "Form9" edits belong to no form.
TEST_F(CoreWebForm, InAnExportTheFieldsComeFromTheContextsIndexAndAreTheSame)
{
    // Two forms; fields on the page and in a panel, one naming a form in another case and one a
    // form that does not exist.
    auto& first = m_Page.Add<TVEComponentForm>();
    auto& second = m_Page.Add<TVEComponentForm>();
    auto& panel = m_Page.Add<TTestPanel>();
    Field<TVEComponentEdit>("Form1");
    Field<TVEComponentMemo>("Form2", panel.ID());
    Field<TVEComponentCheckBox>("Form1", panel.ID());
    Field<TVEComponentEdit>("form1");
    Field<TVEComponentEdit>("Form9");
    auto* empty = &m_Page.Add<TVEComponentForm>();
    // For each form in turn, collects the script, the field count, and whether it needs no
    // helpers, giving three entries per form.
    const auto written = [&] {
        QStringList texts;
        for (TVEComponentForm* form : {&first, &second, empty})
            texts << Script(*form) << QString::number(form->Fields(*All()).size())
                  << QString::number(Required(*form).IsEmpty());
        return texts;
    };
    const QStringList scanned = written();
    // Because there are three entries per form, indices 1, 4 and 7 are the field counts of the
    // first, second and empty forms.
    ASSERT_EQ(scanned[1], "2");
    ASSERT_EQ(scanned[4], "1");
    ASSERT_EQ(scanned[7], "0");
    {
        // While the context exists it is the current one. Every form must then write exactly the
        // same text, counts and helper needs as in the plain scan.
        const TVLExportContext context(m_Page.Library(), m_Page.Page());
        ASSERT_EQ(TVLExportContext::Current(), &context);
        EXPECT_EQ(written(), scanned);
    }
    // Leaving the scope must clear the current context again.
    EXPECT_EQ(TVLExportContext::Current(), nullptr);
}

TEST_F(CoreWebForm, PaintingDrawsAFramedIconAndTheRowsAreTheFormsOwn)
{
    using namespace CoreBitmapUtils;
    auto& form = m_Page.Add<TVEComponentForm>();
    TVEBitmap bmp(40, 40);
    bmp.Clear(0xFF000000);
    // Paints at offset (2, 3) onto a 40 by 40 bitmap cleared to a known value, so any pixel the
    // form does not touch keeps that value.
    form.Paint(bmp, TVERect{0, 0, 40, 40}, 2, 3);
    // A one-pixel outset frame, silver where the icon leaves the face, nothing outside.
    EXPECT_EQ(*bmp.GetPixelAddress(2, 3), AdjustArgb(GreyColor, 60));
    EXPECT_EQ(*bmp.GetPixelAddress(23, 24), AdjustArgb(GreyColor, -60));
    EXPECT_EQ(*bmp.GetPixelAddress(3, 4), FaceColor);
    EXPECT_EQ(*bmp.GetPixelAddress(24, 25), 0xFF000000u);
    EXPECT_EQ(*bmp.GetPixelAddress(1, 3), 0xFF000000u);
    int white = 0;
    // Counts WhiteColor pixels strictly inside the frame, x from 3 to 22 and y from 4 to 23.
    for (int y = 4; y < 24; ++y)
        for (int x = 3; x < 23; ++x)
            white += *bmp.GetPixelAddress(x, y) == WhiteColor;
    EXPECT_GT(white, 50); // the icon's sheet

    TVLItemDescriptionList rows;
    // The property rows, in order: Action as plain text in the Form category, Method as a Get/Post
    // switch with pictures and multi-select, and Name in the Design category without multi-select.
    form.FillItemDescriptions(rows);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.GetItem(0).PropertyName() + "/" + rows.GetItem(0).Category() + "/" + rows.GetItem(0).Caption(),
              "Action/Form/Action");
    EXPECT_EQ(rows.GetItem(0).EditorKind(), TVLItemEditorKind::Text);
    const auto& method = dynamic_cast<const TVLBinaryItemDescription&>(rows.GetItem(1));
    EXPECT_EQ(method.PropertyName(), "Method");
    EXPECT_EQ(method.FalseText() + "/" + method.TrueText(), "Get/Post");
    EXPECT_TRUE(method.UsePictures());
    EXPECT_EQ(method.FalsePicture(), ValuePictures().Find(u"GET"));
    EXPECT_EQ(method.TruePicture(), ValuePictures().Find(u"POST"));
    EXPECT_TRUE(method.MultiSelect());
    EXPECT_EQ(rows.GetItem(2).PropertyName() + "/" + rows.GetItem(2).Category(), "Name/Design");
    EXPECT_FALSE(rows.GetItem(2).MultiSelect());
    EXPECT_EQ(form.MainPropertyName(), "Action");

    QStringList allowed;
    // Only Reset and Submit actions may be attached. The event names list OnSubmit before OnReset.
    for (const TRecActionClass& entry : form.AllowedActions())
        allowed << entry.Name;
    EXPECT_EQ(allowed, QStringList({"Reset", "Submit"}));
    EXPECT_EQ(form.GetEventNames(), QStringList({"OnSubmit", "OnReset"}));
    EXPECT_EQ(ComponentClassFromName("TVEComponentForm"), &TVEComponentForm::StaticClassInfo());

    // A form built without an owner must still take the action and method through Assign.
    TVEComponentForm copy(nullptr);
    form.m_Action = "x";
    form.m_Method = "Post";
    copy.Assign(form);
    EXPECT_EQ(copy.m_Action, "x");
    EXPECT_EQ(copy.m_Method, "Post");
}
