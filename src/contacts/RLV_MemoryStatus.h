#pragma once

// The memory figures the main window lists in its memory memo: the eight
// figures of a memory status (the size of the record itself, the share of
// memory in use, physical memory, memory with swap, and the process's address
// space), each number followed by its label.

#include <QString>
#include <QStringList>

#include <cstdint>

struct MemoryStatus {
    uint64_t Length = 0;        // size of this record, bytes
    uint64_t MemoryLoad = 0;    // physical memory in use, percent 0-100
    uint64_t TotalPhys = 0;     // physical memory, bytes
    uint64_t AvailPhys = 0;     // physical memory available without swapping, bytes
    uint64_t TotalPageFile = 0; // physical memory plus swap space, bytes
    uint64_t AvailPageFile = 0; // available physical memory plus free swap space, bytes
    uint64_t TotalVirtual = 0;  // the process's user address space, bytes
    uint64_t AvailVirtual = 0;  // the part of it the process has not mapped, bytes
};

// The figures from the texts of /proc/meminfo and /proc/self/status (lines
// "Name:   value kB"), and the size of the user address space. A figure whose
// line is missing counts as 0.
MemoryStatus MemoryStatusFrom(const QString& meminfo, const QString& processStatus, uint64_t addressSpace);

// The figures of this system and process now.
MemoryStatus CurrentMemoryStatus();

// The eight lines, in the order of MemoryStatus, each number followed by its
// label: "<number> Size of  MemoryStatus record", "<number> % memory in use",
// "<number> Total Physical Memory in bytes", ...
QStringList MemoryStatusLines(const MemoryStatus& status);
