#pragma once

// The tests read what the wallet encodes with the local chain's strict protobuf decoder.
#include "localnet/proto_reader.h"

namespace lirma::test {
using localnet::decodeProto;
using localnet::ProtoField;
}  // namespace lirma::test
