#pragma once

// Component classes for the tests: a leaf that records its Paint calls and destructions, and a
// container with a 2-pixel frame on each side (its client area is inset), derived from the leaf.

#include "VEBitmap.h"
#include "VEComponentBase.h"

#include <ostream>
#include <vector>

struct TPaintCall
{
    QString Name;
    int X;
    int Y;
    bool operator==(const TPaintCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TPaintCall& c)
{
    return os << c.Name.toStdString() << "@(" << c.X << "," << c.Y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TVERect& r)
{
    return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

class TTestComponent : public TVEComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TVEComponent::TVEComponent;
    ~TTestComponent() override { ++Destroyed; }

    static QString GetTypeName() { return QStringLiteral("Button"); }
    static int GetDefaultWidth() { return 75; }

    void Paint(TVEBitmap& /*buffer*/, const TVERect& /*viewRect*/, int x, int y) override
    {
        if (PaintLog)
            PaintLog->push_back({Name(), x, y});
    }

    static inline std::vector<TPaintCall>* PaintLog = nullptr;
    static inline int Destroyed = 0;
};

inline const TVEComponentClassInfo& TTestComponent::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TTestComponent, TVEComponent>("TTestComponent"));
    return info;
}

class TFramedPanel : public TTestComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TTestComponent::TTestComponent;

    static QString GetTypeName() { return QStringLiteral("Panel"); }

    bool IsContainer() const override { return true; }
    TVERect GetClientArea() const override
    {
        const TVERect r = GetAbsoluteBounds();
        return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    }
};

inline const TVEComponentClassInfo& TFramedPanel::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TFramedPanel, TTestComponent>("TFramedPanel"));
    return info;
}

// Adds a component of class T with the given name and bounds (stored directly, as a loader would).
template <typename T = TTestComponent>
T& AddTestChild(TVEComponent& parent, const QString& name, qint64 left, qint64 top, qint64 width, qint64 height)
{
    auto owned = std::make_unique<T>(nullptr);
    T& c = *owned;
    parent.AddChild(std::move(owned));
    c.SetState(c.State() + vcsNoConstraints);
    c.SetBounds({left, top, left + width, top + height});
    c.SetState(c.State() - vcsNoConstraints);
    c.SetName(name);
    return c;
}

// A root as the editor makes it: a plain component 2147483647 wide and high.
inline std::unique_ptr<TVEComponent> MakeRoot()
{
    auto root = std::make_unique<TVEComponent>(nullptr);
    root->SetWidth(2147483647);
    root->SetHeight(2147483647);
    root->SetName(QStringLiteral("Root"));
    return root;
}
