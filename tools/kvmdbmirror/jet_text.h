#pragma once
// Text as the Jet engines store it, turned into UTF-8.
//
// Jet4 and ACE files hold UTF-16LE, optionally "compressed": a value that
// starts with FF FE is a run of one-byte characters (code units 0x01-0xFF),
// where each 00 byte switches between one-byte and two-byte units.
// Jet3 files hold bytes of the database's code page; the data service writes
// them on Japanese Windows, so they are code page 932 (Windows Shift_JIS,
// with the NEC and IBM extensions: ①, ㈱, 髙, 﨑 …).

#include <string>
#include <string_view>

namespace kv::mdbmirror {

// Appends the UTF-8 form of a Jet4 text value to out. Surrogate pairs become
// one character outside the basic plane; a lone surrogate becomes U+FFFD.
void appendJet4Text(std::string_view stored, std::string& out);

// Appends the UTF-8 form of a Jet3 (code page 932) text value to out. A byte
// sequence that is not CP932 becomes U+FFFD and decoding goes on after it.
void appendJet3Text(std::string_view stored, std::string& out);

}  // namespace kv::mdbmirror
