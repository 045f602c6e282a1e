// The drawn pictures of the tool-bar commands, kept in the program's resources.

#include "u_CommandPictures.h"

#include <QString>

// Outside any namespace, as Qt's resource initialisation requires; the static library's resource
// object is only linked when something calls it.
static void InitCommandPictureResources()
{
    Q_INIT_RESOURCE(commands);
}

QIcon CommandPicture(const char* name)
{
    static const bool initialised = (InitCommandPictureResources(), true);
    (void)initialised;
    return QIcon(QStringLiteral(":/commands/%1.svg").arg(QString::fromLatin1(name)));
}

QIcon ThemedCommandPicture(const char* themeName, const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), CommandPicture(name));
}
