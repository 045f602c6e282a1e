// Tests of reading a page of many components: a settled tree, or the first fault in the file.

#include "CoreComponents.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsWebForm.h"
#include "CorePageFile.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "TestMainEditor.h"
#include "VEAssert.h"
#include "VEScopeGuard.h"
#include "VisualEditor.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

namespace {

QString Guid(int n)
{
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 16, QLatin1Char('0')).toUpper();
}

// One stored component: its class, attributes and inner XML (events, children).
struct TStored
{
    QString Class;
    QString Attributes;
    QString Inner;
};

// The attribute text always follows a single space, so a component with no attributes is still
// written as "<Class >".
QString Element(const TStored& c)
{
    return QStringLiteral("<%1 %2>%3</%1>").arg(c.Class, c.Attributes, c.Inner);
}

// Replaces the stored attribute Name (or leaves it out); one the element does not hold is added.
void SetAttribute(TStored& c, const char* name, const std::optional<QString>& value)
{
    // The name matches only at the start or after a space, so setting "Name" leaves "FormName" and
    // "GroupName" alone. The replacement carries its own leading space, and a missing value writes
    // nothing, so nullopt removes the attribute together with the space before it.
    const QRegularExpression stored(QStringLiteral("(^| )%1=\"[^\"]*\"").arg(QLatin1String(name)));
    const QString written = value ? QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), *value) : QString();
    if (c.Attributes.contains(stored))
        c.Attributes.replace(stored, written);
    else
        c.Attributes += written;
}

QString Events(const QString& eventName, const QString& actionID)
{
    // With no action ID the event is still written, with an empty action list.
    const QString actions =
        actionID.isEmpty() ? QStringLiteral("<ActionList/>")
                           : QStringLiteral("<ActionList><TVLActionID ActionID=\"%1\"/></ActionList>").arg(actionID);
    return QStringLiteral("<TVLEventContainer><EventList><TVLEvent Name=\"%1\">%2</TVLEvent></EventList>"
                          "</TVLEventContainer>")
        .arg(eventName, actions);
}

// Both IDs are defined in the action library that PageOf writes after the components, so the
// events that name them refer to existing actions.
const QString ClickAction = QStringLiteral("{0000000A-0000-0000-0000-000000000000}");
const QString FocusAction = QStringLiteral("{0000000B-0000-0000-0000-000000000000}");

// A page of Count top-level components of every kind the read treats apart: the plain controls,
// panels holding children, radio buttons, a form with its fields and a kind no build knows. Change may alter each stored component before it is written.
QByteArray PageOf(int count, const std::function<void(int, TStored&)>& change = {})
{
    // serial starts at 100 and each component takes the next number, and a panel takes two more
    // for its children, so no two generated IDs repeat. For example, i = 0 gets Guid(101), and i =
    // 5, the first panel, gets 106, with 107 and 108 going to its button and its radio button.
    QString list;
    int serial = 100;
    for (int i = 0; i < count; ++i) {
        const int id = ++serial;
        // The three-string arg fills %1 to %3 at once, and each later integer arg fills the lowest
        // placeholder left, so %4, %5 and %6 become Left, Top and ZOrder. With i = 0 this gives
        // Name="Button0" Left="0" Top="0" ZOrder="0".
        const QString common = QStringLiteral("ID=\"%1\" Name=\"%2%3\" Left=\"%4\" Top=\"%5\" ZOrder=\"%6\"");
        TStored c;
        // The kind cycles with i % 8, and slot 7 alternates by i % 16. So i = 7, 23, 39 give the
        // unknown gadget, which has a Name and no ID, and i = 15, 31 give forms, each named
        // "Order-Form", the name the edit and check box fields refer to.
        switch (i % 8) {
        case 0:
        case 4:
            c = {QStringLiteral("TVEComponentButton"),
                 common.arg(Guid(id), QStringLiteral("Button"), QString::number(i)).arg(i % 300).arg(i / 3).arg(i) +
                     QStringLiteral(" Caption=\"Go &amp; &lt;see&gt; %1\" FontStyle=\"[bold]\" BorderStyle=\"DOTTED\"")
                         .arg(i),
                 Events(QStringLiteral("OnClick"), i % 3 == 0 ? ClickAction : QString())};
            break;
        case 1:
            c = {QStringLiteral("TVEComponentEdit"),
                 common.arg(Guid(id), QStringLiteral("Edit"), QString::number(i)).arg(i % 200).arg(i).arg(i) +
                     QStringLiteral(" Width=\"120\" FormName=\"Order-Form\" Password=\"1\" TextAlignement=\"Center\""),
                 Events(QStringLiteral("OnChange"), FocusAction)};
            break;
        case 2:
            c = {QStringLiteral("TVEComponentMemo"),
                 common.arg(Guid(id), QStringLiteral("Memo"), QString::number(i)).arg(5).arg(i).arg(i) +
                     QStringLiteral(" Height=\"80\" Caption=\"one&#13;&#10;two\" Visibility=\"hidden\""),
                 Events(QStringLiteral("OnBlur"), QString())};
            break;
        case 3:
            c = {QStringLiteral("TVEComponentCheckBox"),
                 common.arg(Guid(id), QStringLiteral("CheckBox"), QString::number(i)).arg(7).arg(i).arg(i) +
                     QStringLiteral(" Checked=\"1\" Value=\"yes\" FormName=\"Order-Form\""),
                 Events(QStringLiteral("OnClick"), FocusAction)};
            break;
        case 5: {
            const int inner = ++serial;
            const int radio = ++serial;
            const QString children =
                QStringLiteral("<ComponentList>%1%2</ComponentList>")
                    .arg(Element({QStringLiteral("TVEComponentButton"),
                                  QStringLiteral("ID=\"%1\" Name=\"Inner%2\" Left=\"500\" Top=\"3\" ZOrder=\"0\"")
                                      .arg(Guid(inner))
                                      .arg(i),
                                  Events(QStringLiteral("OnClick"), ClickAction)}),
                         Element({QStringLiteral("TVEComponentRadioButton"),
                                  QStringLiteral("ID=\"%1\" Name=\"InnerRadio%2\" ZOrder=\"1\" Checked=\"1\" "
                                                 "GroupName=\"G\"")
                                      .arg(Guid(radio))
                                      .arg(i),
                                  QString()}));
            c = {QStringLiteral("TVEComponentPanel"),
                 common.arg(Guid(id), QStringLiteral("Panel"), QString::number(i)).arg(0).arg(i).arg(i) +
                     QStringLiteral(" Width=\"200\" Height=\"100\""),
                 Events(QStringLiteral("OnClick"), QString()) + children};
            break;
        }
        case 6:
            c = {QStringLiteral("TVEComponentRadioButton"),
                 common.arg(Guid(id), QStringLiteral("Radio"), QString::number(i)).arg(1).arg(i).arg(i) +
                     QStringLiteral(" Checked=\"1\" GroupName=\"Top\""),
                 QString()};
            break;
        default:
            c = i % 16 == 7 ? TStored{QStringLiteral("TVEComponentGadget"), QStringLiteral("Name=\"Gadget\""), QString()}
                            : TStored{QStringLiteral("TVEComponentForm"),
                                      common.arg(Guid(id), QStringLiteral("Order-Form"), QString()).arg(0).arg(i).arg(i),
                                      QString()};
            break;
        }
        // change sees the finished default component just before it is serialized, so it can
        // rewrite the attributes or inner XML at one position i.
        if (change)
            change(i, c);
        list += Element(c);
    }
    // The web page takes Guid(1), below the first serial of 101, so it never shares an ID with a
    // generated component.
    return QStringLiteral("<VelmoraFile FileVersion=\"1.4\" PropFormat=\"attr\">"
                          "<TVEComponentWebPage ID=\"%1\" Name=\"WebPage\" Title=\"Many\"><ComponentList>%2"
                          "</ComponentList></TVEComponentWebPage>"
                          "<TVLActionLibrary><ActionList>"
                          "<TVLActionMessage ID=\"%3\" DstCmp=\"General Actions\" NewMessage=\"hi\"/>"
                          "<TVLActionCaption ID=\"%4\" DstCmp=\"Order-Form\" NewCaption=\"x\"/>"
                          "</ActionList></TVLActionLibrary></VelmoraFile>")
        .arg(Guid(1), list, ClickAction, FocusAction)
        .toUtf8();
}

// Where two long texts first differ, with a little of each from there; empty when they are equal.
std::string FirstDifference(const QString& a, const QString& b)
{
    // at stops at the first index where the texts differ, or at the shorter length when one text
    // is a prefix of the other. Each excerpt starts up to 40 characters earlier for context, so at
    // = 100 shows 160 characters of each text from index 60.
    if (a == b)
        return {};
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return QStringLiteral("at %1: \"%2\" against \"%3\"").arg(at).arg(a.mid(from, 160), b.mid(from, 160)).toStdString();
}

// What one read gave: the failure, the kinds left out, the page as saved again (IDs the input
// did not hold masked: they are new and random), and the components as the editor announced them.
struct TReadResult
{
    // Holds "none" when the read returns, otherwise the caught message; IndexHoldsEachComponent
    // starts true and is cleared by any component the ID lookup misses.
    std::string Failure;
    QStringList UnknownKinds;
    QString Saved;
    QStringList Announced;
    bool IndexHoldsEachComponent = true;
};

// A real web page in its editor, with the program's services and every registered kind.
class ChildrenRead : public ::testing::Test
{
protected:
    // Kinds are registered once for the whole suite, before any read; the test expects the gadget
    // alone to be reported unknown.
    static void SetUpTestSuite()
    {
        RegisterFormControlKinds();
        RegisterCheckControlKinds();
        RegisterWebFormKinds();
        RegisterPanelKinds();
    }

    TReadResult Read(const QByteArray& page)
    {
        // Each read builds a fresh editor whose container is a web page, so nothing carries over
        // from an earlier read or case.
        TVisualEditorDev editor;
        editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        editor.OnCreateContainer = [](TVisualEditorDev& e, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&e.Document());
        };
        editor.EnsureContainer();
        TTestMainEditor main(&editor);
        TReadResult result;
        // The hook is set after the container already exists, so only components made during the
        // read are recorded, each as "Class Name".
        editor.OnCompAdded = [&result](TVisualEditorDev&, TVEComponent& c) {
            result.Announced << c.ClassName() + QLatin1Char(' ') + c.Name();
        };

        TVLXMLDocument doc;
        doc.LoadFromBytes(page);
        // The update guard lives only inside the try, so it ends before the tree is inspected,
        // whether the read returns or throws. Assertions are caught first and prefixed "assertion:
        // " so the expected failures can tell them from other errors.
        try {
            auto update = editor.UpdateGuard();
            result.UnknownKinds = LoadPageDocument(editor, doc);
            result.Failure = "none";
        } catch (const EVEAssertion& e) {
            result.Failure = "assertion: " + e.Message();
        } catch (const std::exception& e) {
            result.Failure = e.what();
        }

        // The index is checked even after a failed read. Every component left in the tree, at any
        // depth, must be the very object its ID looks up, and a lookup that throws counts as a
        // miss.
        TVEComponentList all(false);
        editor.Container()->GetChildren(all, true);
        for (TVEComponent* c : all) {
            try {
                result.IndexHoldsEachComponent =
                    result.IndexHoldsEachComponent && &editor.GetComponentByID(c->ID()) == c;
            } catch (const EVEError&) {
                result.IndexHoldsEachComponent = false;
            }
        }
        TVLXMLDocument saved;
        SavePageDocument(editor, saved);
        result.Saved = QString::fromUtf8(saved.SaveToBytes());
        const QString input = QString::fromUtf8(page);
        // IDs in the saved page that the input did not contain are masked as "{new}", so saves of
        // pages with freshly made IDs can be compared text for text.
        static const QRegularExpression guid(
            QStringLiteral("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
        QSet<QString> fresh;
        for (const QRegularExpressionMatch& m : guid.globalMatch(result.Saved))
            if (!input.contains(m.captured()))
                fresh.insert(m.captured());
        for (const QString& id : fresh)
            result.Saved.replace(id, QStringLiteral("{new}"));
        // Replaced as the next open replaces it.
        editor.NewFile();
        EXPECT_TRUE(editor.Container()->Children().IsEmpty());
        return result;
    }

    // The page read gives Failure, or none, with every component it made indexed; what it read is
    // what a read of the page saved again gives (names, places and identities settled once).
    void ExpectReadSettled(const QByteArray& page, const std::string& failure)
    {
        // A failed read only has to leave a consistent index. A successful read must report the
        // gadget as its single unknown kind. Reading its saved text again must report nothing
        // unknown, announce as many components and save the same text, which shows the first read
        // left nothing to adjust.
        const TReadResult first = Read(page);
        EXPECT_EQ(first.Failure, failure);
        EXPECT_TRUE(first.IndexHoldsEachComponent);
        if (failure != "none")
            return;
        EXPECT_EQ(first.UnknownKinds, QStringList{QStringLiteral("TVEComponentGadget")});
        const TReadResult again = Read(first.Saved.toUtf8());
        EXPECT_EQ(again.Failure, "none");
        EXPECT_TRUE(again.UnknownKinds.isEmpty());
        EXPECT_EQ(again.Announced.size(), first.Announced.size());
        EXPECT_EQ(FirstDifference(again.Saved, first.Saved), "");
    }
};

// Change may be empty, leaving every component at its default; Failure is the exact expected
// message, or "none".
struct TCase
{
    const char* Title;
    int Count;
    std::function<void(int, TStored&)> Change;
    const char* Failure;
};

TEST_F(ChildrenRead, APageOfManyComponentsReadsSettledOrFailsWithTheFirstFaultInTheFile)
{
    // replace returns an edit that rewrites attribute text; replacing "Left=" with something
    // followed by "Left=" inserts an attribute into the common attributes.
    const auto replace = [](const char* from, const char* to) {
        return [from, to](TStored& c) { c.Attributes.replace(QLatin1String(from), QLatin1String(to)); };
    };
    const TCase cases[] = {
        {"every kind, many chunks", 3000, {}, "none"},
        {"stored identities refused, repeated and missing", 400,
         [](int i, TStored& c) {
             // From i = 1 every fifth component takes the first component's ID, Guid(101), so IDs
             // repeat across the page.
             if (i % 5 == 1)
                 SetAttribute(c, "ID", Guid(101));
             // A name that begins with a digit.
             if (i % 7 == 2)
                 SetAttribute(c, "Name", QStringLiteral("1bad"));
             // The name is removed altogether.
             if (i % 11 == 3)
                 SetAttribute(c, "Name", std::nullopt);
             // An ID that does not have the GUID shape.
             if (i % 13 == 4)
                 SetAttribute(c, "ID", QStringLiteral("x"));
             // "BUTTON0" differs from "Button0" only in case. Since i = 0 itself is renamed, i =
             // 0, 17, 34 and so on all share one name.
             if (i % 17 == 0)
                 SetAttribute(c, "Name", QStringLiteral("BUTTON0"));
         },
         "none"},
        {"z-orders that move the controls among those before them", 300,
         [](int i, TStored& c) {
             // Z-orders cycle through 0, -5 and 99999, below zero and far beyond the component
             // count.
             SetAttribute(c, "ZOrder", QString::number(i % 3 == 0 ? 0 : i % 3 == 1 ? -5 : 99999));
         },
         "none"},
        {"a control too wide half-way", 300,
         [&](int i, TStored& c) {
             // 148 % 8 is 4, so component 148 is a button, and the too-wide Width goes in just
             // before its Left.
             if (i == 148)
                 replace("Left=", "Width=\"40000\" Left=")(c);
         },
         "Invalid Width value (40000): it must lie between 0 and 32767."},
        {"a panel's child out of bounds half-way", 300,
         [&](int i, TStored& c) {
             // 149 % 8 is 5, so component 149 is a panel; only its inner button holds Left="500",
             // so just the child leaves the allowed range.
             if (i == 149)
                 c.Inner.replace(QLatin1String("Left=\"500\""), QLatin1String("Left=\"5000000\""));
         },
         "Invalid Left value (5000000): it must lie between -1000000 and 1000000."},
        {"a control's z-order no number", 300,
         [](int i, TStored& c) {
             // 260 % 8 is 4, so component 260 is a button.
             if (i == 260)
                 SetAttribute(c, "ZOrder", QStringLiteral("x"));
         },
         "Invalid integer value (x)."},
        {"a control's event no kind has, in the first component", 300,
         [](int i, TStored& c) {
             // The first component, a button, gets an event name that the case expects no kind to
             // have.
             if (i == 0)
                 c.Inner = Events(QStringLiteral("OnLoad"), ClickAction);
         },
         "assertion: the Event \"OnLoad\" do not exist in the container"},
        {"two failing controls: the first in the file counts", 600,
         [&](int i, TStored& c) {
             // 401 % 8 is 1, an edit with a bad Height, and 520 % 8 is 0, a button with a bad
             // Width further on; the expected message is the one for the earlier component.
             if (i == 401)
                 replace("Left=", "Height=\"-1\" Left=")(c);
             if (i == 520)
                 replace("Left=", "Width=\"40000\" Left=")(c);
         },
         "Invalid Height value (-1): it must lie between 0 and 32767."},
    };
    // Each case builds its own page and reads it in fresh editors, and SCOPED_TRACE names the case
    // in any failure.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        ExpectReadSettled(PageOf(c.Count, c.Change), c.Failure);
    }
}

} // namespace
