// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The halving search F9 makes over the sorted food file, and that nutrimap-kit uses to find a
// description: a key leads to the first food whose description begins with it. Pure: the
// records come through a reader, so it knows no file and no screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nutrimap {

// Gives record n of the food file (from 1); past the end, 80 zero bytes.
using RecordReader = std::function<std::string(long n)>;

// The record a search key leads to: the first food whose description begins with the key;
// when none does, the first food greater than the key; past every food, the last food. An
// empty key (and a file without foods) leads to record 1. The foods are halved, comparing
// the key with a record's first key-length characters, until one record is left: about
// log2 of the number of foods in reads, and no walk over records afterwards.
long SearchResult(std::string_view key, long endMarkerRecord, const RecordReader& read);

}  // namespace nutrimap
