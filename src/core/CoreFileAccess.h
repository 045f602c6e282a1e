#pragma once

// Files by name: reading only regular files, never waiting on anything else; writing so that a
// failure keeps the system's reason.

#include <QString>

class QFile;
class QFileDevice;

// Opens Path read-only when it names a regular file (links followed); anything else (a FIFO, a
// device, a socket, a folder) is refused without waiting for it. Gives a descriptor in blocking
// mode that closes on exec, or -1 with Error (when given) the reason as the system words it.
int OpenRegularFileDescriptor(const QString& path, QString* error = nullptr);

// Opens File (not open yet) on Path read-only through OpenRegularFileDescriptor, the file owning
// the descriptor; false with Error (when given) the reason otherwise. The file keeps no name:
// messages name Path.
bool OpenRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// Writes all of Data to File, carrying on after a write that stops short: the next one then fails
// with the system's reason ("No space left on device", "File too large"), which File.errorString()
// gives; a write that stops short sets none. Open File with QIODevice::Unbuffered: a buffered file
// fails at a later flush, which loses the reason as well.
bool WriteWhole(QFileDevice& file, const char* data, qint64 size);
