#pragma once

#include <QTemporaryDir>
#include <string>

namespace lirma::test {

// A temporary folder removed with the fixture; real files for stores under test.
class TempDir {
public:
    TempDir() { dir_.setAutoRemove(true); }
    std::string path() const { return dir_.path().toStdString(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }

private:
    QTemporaryDir dir_;
};

}  // namespace lirma::test
