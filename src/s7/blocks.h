// The blocks in a CPU: which there are, and putting one there or taking it away by its name.
#pragma once

#include <string_view>

#include "core/connection.h"
#include "pdu/block_names.h"
#include "tq4/mpi_v2/blocks.h"

namespace tq4 {

constexpr std::size_t kDirectoryAnswerCapacity = 9000;
constexpr std::size_t kBlockAnswerCapacity = 500;

// The list of a type of which the CPU has no blocks is left as it is.
int GetBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error);
int GetOBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error);
int GetFBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error);
int GetFCBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error);
int GetDBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error);

// `information` is set when the result and the error word are 0.
int readBlockInformation(TMPI_V2Class& connection, const pdu::ThreeByteId& block, pdu::BlockInformation& information,
                         ErrorWord& error);

// Any refusal by the CPU means "absent", with error word 0. 509: the exchange failed; 510: no block name.
bool S7_BausteinVorhanden(TMPI_V2Class& connection, std::string_view name, ErrorWord& error,
                          TimeStampsStruct* stamps = nullptr);

// The result for a name or an image with which no download can be asked for.
constexpr int kDownloadImpossible = -100;

// What the head of an image gives as the length of the whole.
std::uint32_t loadLengthOf(Bytes head);

int S7_BausteinAbbildInAGUebertragen(TMPI_V2Class& connection, Bytes image, std::string_view name, ErrorWord& error);
int S7_BausteinAbbildInAGUebertragen_Long(TMPI_V2Class& connection, Bytes image, std::string_view name,
                                          ErrorWord& error);

int S7_BausteinNachNamenLoeschen(TMPI_V2Class& connection, std::string_view name, ErrorWord& error);
int S7_BausteinNachNamenLoeschen_A(TMPI_V2Class& connection, std::string_view name, ErrorWord& error);

}  // namespace tq4
