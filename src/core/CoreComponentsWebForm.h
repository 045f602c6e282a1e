#pragma once

// The form page kind: the place to which the page's fields are submitted. It is no container: the
// fields name it in their FormName wherever they are placed, and its submit and reset functions
// reach them by script.

#include "CoreComponentBase.h"
#include "CoreComponents.h"

#include <QString>
#include <QStringList>

#include <vector>

class TVEBitmap;

// A form, exported as an empty form element with a reset and a submit function that treat its
// fields (the check boxes, combo boxes, edits, list boxes, memos and radio buttons naming it).
class TVEComponentForm : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentForm(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Form"); }
    static int GetDefaultWidth() { return 22; }
    static int GetDefaultHeight() { return 22; }
    // "Get" and "Post", the spellings the form writes.
    static const QStringList& Methods();

    void Assign(const TVEPersistent& source) override;
    bool IsForm() const override { return true; }
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    // The fields that named the stored name now name the new one.
    void RenamedOnLoad(const QString& oldName, TCoreLoadFormFields& formFields) override;

    // The form's fields among Components, in their order: the components whose FormFieldName
    // equals this form's Name exactly.
    std::vector<TCoreComponentBase*> Fields(const TVEComponentList& components) const;

    QString m_Action;
    QString m_Method = QStringLiteral("Get");
};

// The design-surface picture of the form (20 x 20, magenta made transparent).
const TVEBitmap& FormPicture();

// Registers the form kind with the component classes (once).
void RegisterWebFormKinds();
