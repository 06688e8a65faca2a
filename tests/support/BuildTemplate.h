#pragma once

#include <QString>
#include <functional>

// A file that is costly to make (a new database, a year of trade), made once per build of the
// test program: every test runs in a process of its own, so the file is kept in the build tree,
// named by its kind and key, made by the first test that needs it and copied by every test. A
// rebuilt program removes the files of its older builds of that kind. Made under a name of this
// process and then renamed, so that tests running side by side never copy half a file.
// The empty text, and a test failure, when make fails.
QString BuildTemplate(const QString &kind, const QString &key,
                      const std::function<bool(const QString &path, QString *error)> &make);
