#pragma once

class QApplication;

// Starts the program on an existing QApplication and runs its event loop; returns the exit code.
int RunVelmora(QApplication& app);
