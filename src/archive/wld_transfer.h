// Data blocks between a CPU and a WLD file. Every function returns 0 or the error word that tq4/mpi6/wld.h names.
#pragma once

#include <string_view>
#include <vector>

#include "core/connection.h"

namespace tq4::wld {

ErrorWord downloadDb(TMPI_V2Class& connection, std::string_view fileName, std::uint16_t db, bool overwrite);
ErrorWord uploadDb(TMPI_V2Class& connection, std::string_view fileName, std::uint16_t db);
ErrorWord listDbs(std::string_view fileName, std::size_t capacity, std::vector<std::uint16_t>& numbers);

}  // namespace tq4::wld
