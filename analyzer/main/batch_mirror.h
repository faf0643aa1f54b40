#pragma once
// KVAnalyze --mirror [FILE.mdb …]: rebuilds the SQLite mirrors of the data
// service's Access files on demand and prints what it did.

namespace kv::analyzer {

bool isBatchMirrorCommand(int argc, char** argv);
// 0 when every file was mirrored (or none needed it), 1 when one failed or
// was cancelled.
int runBatchMirrorCommand(int argc, char** argv);
const char* batchMirrorHelp();

}  // namespace kv::analyzer
