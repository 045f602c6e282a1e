// The form page kind: where the page's fields are submitted, with its submit and reset functions.

#include "CoreComponentsWebForm.h"

#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreExportContext.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "VEBitmap.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace
{
constexpr const char* TrContext = "CoreComponentsWebForm";

QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// A 20 x 20 sheet with two fields and a button; magenta where the form's face shows through.
std::unique_ptr<TVEBitmap> MakeFormPicture()
{
    return CoreBitmapUtils::MakeDesignerGlyph(20, 20, [](QPainter& p) {
        // Antialiasing is turned off so that the one-pixel outlines fall on whole pixels, with no
        // blended edge colours around the sheet, the fields or the button.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(3, 1, 14, 18, Qt::white);
        p.setPen(QColor(64, 64, 64));
        // With a one-pixel pen, a rectangle of width 13 and height 17 covers columns 3 to 16 and
        // rows 1 to 18. That is exactly the 14 x 18 area filled white above, so the outline sits
        // on the sheet's edge.
        p.drawRect(3, 1, 13, 17);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(5, 4, 9, 3);
        p.drawRect(5, 9, 9, 3);
        // The button is a solid block covering columns 8 to 13 and rows 14 to 16, below the two
        // field outlines.
        p.fillRect(8, 14, 6, 3, QColor(70, 110, 180));
    });
}
} // namespace

const TVEBitmap& FormPicture()
{
    // The picture is built on the first call only and then shared by every form painted.
    // Initialising a function-local static is thread-safe in C++.
    static const std::unique_ptr<TVEBitmap> picture = MakeFormPicture();
    return *picture;
}

const QStringList& TVEComponentForm::Methods()
{
    // The order matters: the first entry, "Get", is the fallback that both WriteHTML and
    // GetLoadRules pass.
    static const QStringList methods{QStringLiteral("Get"), QStringLiteral("Post")};
    return methods;
}

const TVEComponentClassInfo& TVEComponentForm::StaticClassInfo()
{
    // Registers the two persisted properties by member pointer on top of the base class's
    // description, so loading, saving and assigning see Action and Method.
    static const TVEComponentClassInfo info(TrtClassBuilder<TVEComponentForm, TCoreComponentBase>("TVEComponentForm")
                                                .Property("Action", &TVEComponentForm::m_Action)
                                                .Property("Method", &TVEComponentForm::m_Method));
    return info;
}

TVEComponentForm::TVEComponentForm(TVEDocument* document) : TCoreComponentBase(document)
{
    // The allowed actions set here are what TVLExportContext::Exports checks when deciding whether
    // an action aimed at this form gets into the script.
    SetAllowedActions(InitFormActionClasses());
}

void TVEComponentForm::Assign(const TVEPersistent& source)
{
    // When VEAssignSource yields no form, only the base class's Assign below runs and the form's
    // own two fields stay as they were.
    if (const auto* other = VEAssignSource(source, *this)) {
        m_Action = other->m_Action;
        m_Method = other->m_Method;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentForm::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    TRect inner;
    CoreBitmapUtils::DrawComponentBorder(buffer, CoreBitmapUtils::TDefaultBorder::None, QStringLiteral("outset"), inner,
                                         Height(), Width(), x, y, CoreBitmapUtils::GreyColor, 1);
    // A form too small to hold its border leaves Inner empty, and then neither the face nor the
    // picture is drawn.
    if (inner.IsEmpty())
        return;
    // The face is filled first so that it shows wherever the picture's magenta is made
    // transparent.
    buffer.FillRectR(inner, CoreBitmapUtils::FaceColor);
    // The picture is stretched to whatever the inner area is. At the default 22 x 22 size, a
    // one-pixel border would leave exactly the picture's own 20 x 20.
    FormPicture().StretchDrawTo(buffer, inner);
}

void TVEComponentForm::CreateEvents()
{
    // WriteScript later looks these two events up by the names "OnReset" and "OnSubmit".
    for (const TKnownEvent event : {TKnownEvent::OnSubmit, TKnownEvent::OnReset})
        Events().AddKnownEvent(event);
}

void TVEComponentForm::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                 const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    // An excluded form writes no element at all, not even the element's closing tag.
    if (IsInstanceOfAny(excludedClasses))
        return;
    generator.AddLine(QStringLiteral("<form"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("name"), Name());
    // Methods() and its first entry are passed as the allowed list and the fallback.
    generator.AddAttrIfNotEmpty(QStringLiteral("method"), AllowedValue(m_Method, Methods(), Methods().first()));
    // Surrounding blanks are trimmed before escaping. An action that is blank leaves the attribute
    // out.
    generator.AddAttrIfNotEmpty(QStringLiteral("action"), EscapeAttribute(TrimBlanks(m_Action)));
    // The handler names must match the functions WriteScript writes, "Fn" + Name + "OnReset" and
    // "Fn" + Name + "OnSubmit".
    generator.AddText(QStringLiteral(" onReset=\"Fn%1OnReset()\" onSubmit=\"Fn%1OnSubmit()\">").arg(Name()));
    // The element is closed at once: the fields are never inside it, and the submit function
    // reaches them by script.
    generator.AddLine(QStringLiteral("</form>"));
}

void TVEComponentForm::WriteScript(TScriptGenerator& generator, const TVEComponentList& components,
                                   const QString& basePath)
{
    // The fields are gathered once and used by both functions below.
    const std::vector<TCoreComponentBase*> fields = Fields(components);
    // A user event's script is written only when that event exists, and always after the form's
    // own statements.
    const auto eventStatements = [&](const char* name) {
        if (TVLEvent* event = Events().FindEvent(QString::fromLatin1(name)))
            event->WriteScript(generator, basePath);
    };

    generator.AddLine(QStringLiteral("function Fn") + Name() + QStringLiteral("OnReset()"));
    generator.BeginBlock(true);
    for (TCoreComponentBase* field : fields)
        generator.AddLine(field->FormResetStatement());
    eventStatements("OnReset");
    generator.EndBlock(true);
    generator.AddLine(QString());

    generator.AddLine(QStringLiteral("function Fn") + Name() + QStringLiteral("OnSubmit()"));
    generator.BeginBlock(true);
    // The form name is escaped once here for the quoted strings below.
    const QString form = EscapeText(Name(), true);
    for (TCoreComponentBase* field : fields)
        generator.AddLine(QStringLiteral("addHiddenInput(\"%1\", \"%2\")").arg(form, EscapeText(field->Name(), true)));
    eventStatements("OnSubmit");
    generator.EndBlock(true);
}

void TVEComponentForm::AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const
{
    // Both helper functions are added only when the form has at least one field. A form without
    // fields adds nothing.
    if (!Fields(components).empty())
        functions = functions + rfGetObject + rfIsVisible;
}

void TVEComponentForm::FillItemDescriptions(TVLItemDescriptionList& list)
{
    const QString form = Tr("Form");
    list.AddItem<TVLItemDescription>(QStringLiteral("Action"), form, Tr("Action"), TVLItemEditorKind::Text, true);
    // Action is made the main property right after its description is added.
    SetMainPropertyName(QStringLiteral("Action"));
    // Method is edited as a two-state choice: the false state means "Get" and the true state means
    // "Post", each with its own picture.
    auto& method = list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Method"), form, Tr("Method"),
                                                          TVLItemEditorKind::Binary, true);
    method.SetFalseText(QStringLiteral("Get"));
    method.SetTrueText(QStringLiteral("Post"));
    method.SetUsePictures(true);
    method.SetFalsePicture(ValuePictures().Find(u"GET"));
    method.SetTruePicture(ValuePictures().Find(u"POST"));
    list.AddItem<TVLItemDescription>(QStringLiteral("Name"), Tr("Design"), Tr("Name"), TVLItemEditorKind::Text, false);
}

void TVEComponentForm::GetLoadRules(TCoreLoadRules& rules) const
{
    // On load, a stored Method is checked against Methods(), with "Get" as the default.
    rules.Keyword(QStringLiteral("Method"), Methods(), Methods().first());
}

void TVEComponentForm::RenamedOnLoad(const QString& oldName, TCoreLoadFormFields& formFields)
{
    // The fields recorded under the stored name are taken from FormFields, and each is switched to
    // the form's current name.
    for (TCoreComponentBase* field : formFields.Take(oldName))
        field->SetFormFieldName(Name());
}

std::vector<TCoreComponentBase*> TVEComponentForm::Fields(const TVEComponentList& components) const
{
    // In an export every form asks: the export's context indexes the page's fields once.
    if (const TVLExportContext* context = TVLExportContext::Current())
        return context->FormFields(Name(), components);
    // Without an export under way, the whole list is scanned on every call.
    std::vector<TCoreComponentBase*> fields;
    for (TVEComponent* component : components) {
        // Components that are not TCoreComponentBase can carry no form field name and are skipped.
        auto* field = dynamic_cast<TCoreComponentBase*>(component);
        // The names are compared exactly and case-sensitively, so "form1" does not match a form
        // named "Form1".
        if (field && field->FormFieldName() == Name())
            fields.push_back(field);
    }
    return fields;
}

namespace {

// The palette glyphs.

void DrawFormGlyph(QPainter& p)
{
    // The half-pixel offsets put the one-pixel lines on pixel centres. Three lines at rows 6.5, 10
    // and 13.5 stand for the form's fields.
    p.drawRect(QRectF(2.5, 2.5, 15, 15));
    for (qreal y : {6.5, 10.0, 13.5})
        p.drawLine(QPointF(5, y), QPointF(15, y));
}

} // namespace

void RegisterWebFormKinds()
{
    // The form kind is registered with a grey look and DrawFormGlyph as its palette glyph.
    RegisterComponentClass<TVEComponentForm>(TComponentKindLook{QColor(128, 128, 128), &DrawFormGlyph});
}
