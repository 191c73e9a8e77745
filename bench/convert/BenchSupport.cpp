#include "bench/convert/BenchSupport.h"

#include "tests/convert/RloFixture.h"

#include <QTemporaryDir>

#include <malloc.h>

#include <fstream>
#include <map>
#include <string>

namespace {

QTemporaryDir& RunFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// A line of /proc/self/status in MiB ("VmHWM": peak, "VmRSS": now).
double StatusMiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

} // namespace

QString GeneratedRloFile(int persons)
{
    static std::map<int, QString> files;
    QString& path = files[persons];
    if (path.isEmpty()) {
        path = BenchFilePath(QStringLiteral("generated_%1.rlo").arg(persons));
        rlofixture::WriteGeneratedFile(path, persons, 3);
    }
    return path;
}

QString BenchFilePath(const QString& name) { return RunFolder().filePath(name); }

void PeakMemory::begin()
{
    malloc_trim(0); // hand freed memory back, so that this stretch's pages count again
    std::ofstream("/proc/self/clear_refs") << "5"; // VmHWM := VmRSS
    m_before = StatusMiB("VmRSS");
}

double PeakMemory::end() const { return StatusMiB("VmHWM") - m_before; }
