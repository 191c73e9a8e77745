/*
 * Turns the text of two /proc files and an address-space size into a record of memory figures, and
 * that record into labelled lines. CurrentMemoryStatus gathers the inputs, and MemoryStatusFrom
 * does the arithmetic on plain strings without touching the system. The unsigned subtractions are
 * guarded there, since a negative result would wrap to a huge number.
 */
#include "contacts/RLV_MemoryStatus.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/resource.h>

namespace {

// The value in bytes of the line "name: <number> kB" of a /proc text.
uint64_t kilobytesField(const QString& text, const QString& name)
{
    // MultilineOption lets ^ match at the start of a line inside the text, and the colon keeps
    // longer names out. "VmSize:  2048 kB" gives 2048 * 1024 = 2097152.
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).toULongLong() * 1024 : 0;
}

QString readProcFile(const QString& path)
{
    // A file that cannot be opened gives a null text, so the figures read from it become 0.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// The user address space: the process's limit when one is set, else what the
// processor's virtual addresses give user programs (47 bits on 64-bit Linux).
uint64_t userAddressSpace()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return uint64_t(limit.rlim_cur);
    // The cast comes before the shift because 1 << 47 does not fit a 32-bit int. The results are
    // 128 TiB and 3 GiB.
    return sizeof(void*) == 8 ? uint64_t(1) << 47 : uint64_t(3) << 30;
}

} // namespace

MemoryStatus MemoryStatusFrom(const QString& meminfo, const QString& processStatus, uint64_t addressSpace)
{
    MemoryStatus s;
    s.Length = sizeof(MemoryStatus);
    s.TotalPhys = kilobytesField(meminfo, QStringLiteral("MemTotal"));
    s.AvailPhys = kilobytesField(meminfo, QStringLiteral("MemAvailable"));
    if (s.AvailPhys > s.TotalPhys)
        s.AvailPhys = s.TotalPhys;
    // Without a total there is nothing to divide by and the load stays 0. With 8000 in total and
    // 2000 available it is 6000 * 100 / 8000 = 75, rounded down.
    if (s.TotalPhys > 0)
        s.MemoryLoad = (s.TotalPhys - s.AvailPhys) * 100 / s.TotalPhys;
    s.TotalPageFile = s.TotalPhys + kilobytesField(meminfo, QStringLiteral("SwapTotal"));
    s.AvailPageFile = s.AvailPhys + kilobytesField(meminfo, QStringLiteral("SwapFree"));
    s.TotalVirtual = addressSpace;
    const uint64_t mapped = kilobytesField(processStatus, QStringLiteral("VmSize"));
    s.AvailVirtual = mapped < addressSpace ? addressSpace - mapped : 0;
    return s;
}

MemoryStatus CurrentMemoryStatus()
{
    return MemoryStatusFrom(readProcFile(QStringLiteral("/proc/meminfo")),
                            readProcFile(QStringLiteral("/proc/self/status")), userAddressSpace());
}

QStringList MemoryStatusLines(const MemoryStatus& s)
{
    const auto line = [](uint64_t n, const char* label) { return QString::number(n) + QLatin1String(label); };
    return {
        line(s.Length, " Size of  MemoryStatus record"),
        line(s.MemoryLoad, " % memory in use"),
        line(s.TotalPhys, " Total Physical Memory in bytes"),
        line(s.AvailPhys, " Available Physical Memory in bytes"),
        line(s.TotalPageFile, " Total Bytes of Paging File"),
        line(s.AvailPageFile, " Available bytes in paging file"),
        line(s.TotalVirtual, " User Bytes of Address space"),
        line(s.AvailVirtual, " Available User bytes of address space"),
    };
}
