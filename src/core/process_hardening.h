#pragma once

namespace lirma {

// Run first thing in main: no core dump of this process is ever written (it would hold the
// phrase, the seed or the PIN of whatever was in memory), other processes of the same user
// cannot attach a debugger or read its memory through /proc, and files it creates are the
// user's alone. Returns false when the system refused one of the steps (the process goes on).
bool hardenProcess();

}  // namespace lirma
