#pragma once

// The strict JSON layer in one include: parsing with limits (Document), decoding with kind-and-path
// errors (KeyedReader, UnkeyedReader, Decoder, DecodeError), enumeration tables (EnumTable) and the
// encoding side (ObjectWriter, serialize).
#include "platform/json/DecodeError.h"
#include "platform/json/Decoder.h"
#include "platform/json/Document.h"
#include "platform/json/EnumTable.h"
#include "platform/json/KeyedReader.h"
#include "platform/json/Path.h"
#include "platform/json/Writer.h"
