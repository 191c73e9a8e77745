#pragma once

#include <QString>

// Helpers of the converter's benchmarks.

// A generated older contact file of persons persons with 3 events each (see
// rlofixture::WriteGeneratedFile), written once per size and kept for the run.
QString GeneratedRloFile(int persons);

// A fresh file path in the run's temporary folder.
QString BenchFilePath(const QString& name);

// The peak resident memory of a stretch of work above what the process held
// when it began (Linux: VmHWM after resetting it, less VmRSS before).
class PeakMemory {
public:
    // Hands freed memory back and starts a new peak.
    void begin();
    // MiB above the start.
    double end() const;

private:
    double m_before = 0;
};
