#pragma once

#include <QString>

// The program's skin is a Qt style sheet kept in the resources. AttachSkin writes it as the
// skin file "皮肤.she" into the current folder and applies what that file then holds to the
// whole application. Nothing is shown: a write that fails (logged) leaves the file that is there,
// and a file that cannot be read leaves the program unskinned.
void AttachSkin();

// Full path of the skin file in the current folder.
QString SkinFilePath();
