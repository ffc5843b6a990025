// The system status lists.
#include <algorithm>
#include <set>

#include "sim/cpu/services.h"

namespace tq4::sim {
namespace {

using Catalogue = std::map<std::pair<std::uint16_t, std::uint16_t>, Szl>;

Szl listOf(std::size_t recordLength, std::initializer_list<Builder> records) {
  Builder all;
  for (const Builder& record : records) {
    all.append(Builder{record}.padTo(recordLength));
  }
  return {recordLength, all};
}

Builder words(std::initializer_list<std::size_t> values) {
  Builder record;
  for (const std::size_t value : values) {
    record.word(value);
  }
  return record;
}

void addIdentification(Catalogue& lists) {
  const auto module = [](std::size_t index, std::string_view orderNumber, std::size_t version) {
    return words({index}).text(orderNumber).padTo(22, ' ').word(0x00C0).dword(version);
  };
  const Builder cpu = module(1, "TQ4 315-0SIM0-0AB0", 0x00030001);
  const Builder firmware = module(7, "", 0x56030207);  // 'V' 3.2.7
  lists[{0x0011, 0}] = listOf(28, {cpu, module(6, "TQ4 315-0SIM0-0AB0", 0x00030001), firmware});
  lists[{0x0011, 7}] = listOf(28, {firmware});
  lists[{0x0111, 1}] = listOf(28, {cpu});

  // As from a real CPU, these need two answers.
  const auto name = [](std::size_t index, std::string_view text) { return words({index}).text(text); };
  lists[{0x001C, 0}] = listOf(
      34, {name(1, "Test station"), name(2, "PLC_1"), name(3, "Line 4"), name(4, "Simulated"), name(5, "S N-0042"),
           name(7, "CPU 315"), name(8, "MMC 0815"), name(9, ""), name(10, ""), name(11, "Hall 2")});
}

void addResources(Catalogue& lists, const State& state) {
  // Index, type, size, mode, granularity; then size, used and largest gap of the volatile and of the other part.
  const auto memory = [](std::size_t index, std::size_t type, std::size_t size, std::size_t used) {
    return words({index, type}).dword(size).word(8).word(0).dword(size).dword(used).dword(size - used);
  };
  const Builder workMemory = memory(1, 1, 0x60000, 0x1200);
  lists[{0x0013, 0}] = listOf(36, {workMemory, memory(2, 1, 0x20000, 0x2400), memory(3, 2, 0x80000, 0x3600)});
  lists[{0x0113, 1}] = listOf(36, {workMemory});

  // Index, type, number, of which retentive. Index 8 counts the flags in bytes.
  const auto size = [&](Area area) { return state.areas.at(area).size(); };
  lists[{0x0014, 0}] = listOf(
      8, {words({1, 1, size(Area::Inputs)}), words({2, 1, size(Area::Outputs)}), words({8, 1, size(Area::Flags)}),
          words({4, 1, size(Area::Timers) / 2}), words({5, 1, size(Area::Counters) / 2}),
          words({6, 1, size(Area::Peripherals)}), words({7, 1, 32768})});

  // Type, number, largest size in KB of load memory and in bytes of work memory.
  const auto blocks = [](std::size_t type, std::size_t number) { return words({type, number, 977}).dword(65534); };
  lists[{0x0015, 0}] = listOf(10, {blocks(0x0800, 22), blocks(0x0A00, 16001), blocks(0x0B00, 1058),
                                   blocks(0x0C00, 7999), blocks(0x0E00, 8000)});
  lists[{0x001B, 0}] =
      listOf(20, {words({0x1000, 0x0070}).padTo(12).dword(0x1000), words({0x1100, 0x0000}).padTo(12).dword(0x0200)});

  // Event, priority, number: the organisation blocks that the CPU can call.
  lists[{0x0021, 0}] = listOf(4, {words({0x1101, 0x0101}), words({0x1136, 0x0C23}), words({0x1381, 0x1B64})});

  lists[{0x0131, 1}] = listOf(40, {words({1, state.maxPduSize, 16}).dword(12'000'000).dword(187'500)});
  lists[{0x0131, 2}] = listOf(40, {words({2, 0xBEFD, 0x4F00})});
  lists[{0x0132, 1}] = listOf(40, {words({1, 1, 2, 3, 4, 5, 6, 7, 8, 9}).padTo(34).byte(10)});
  lists[{0x0132, 2}] = listOf(40, {words({2, 0, 0})});
}

void addCondition(Catalogue& lists, const State& state, const Partner& partner) {
  const bool running = state.mode == Mode::Run;
  // Id, on, flashing: SF, RUN, STOP, FRCE, BUS1F, BUS2F.
  lists[{0x0019, 0}] = listOf(4, {words({1}), words({4}).byte(running ? 1 : 0), words({5}).byte(running ? 0 : 1),
                                  words({6}), words({11}), words({12})});
  lists[{0x0424, 0}] = listOf(
      20, {words({0x5144}).byte(0xFF).byte(static_cast<std::uint8_t>(state.mode)).padTo(12).append(state.clock)});

  // The level set by the switch, the configured one, the one in force for this partner; the position of the switch.
  const auto configured = static_cast<std::size_t>(state.protection);
  const std::size_t inForce = configured == 0 || partner.legitimised ? 1 : configured;
  lists[{0x0132, 4}] = listOf(40, {words({4, 1, configured, inForce, static_cast<std::size_t>(state.modeSwitch)})});

  // The start information of OB 1 with the last, shortest and longest cycle; that of OB 80 with the cycle limit.
  lists[{0x0222, 0x01}] = listOf(28, {words({0x1103, 0x0101, 0xC858, 5, 2, 9}).append(state.clock)});
  lists[{0x0222, 0x50}] = listOf(28, {words({0x3501, 0x1A50, 0xC858, 0, 0, 150})});

  // Which stations of DP master system 1 are there, and a module's parameter record.
  lists[{0x0292, 1}] = listOf(16, {words({0x0500})});
  lists[{0xC0A4, 0}] = listOf(127, {words({0x0102, 0x0304})});
}

Szl diagnosticEvents(const State& state, std::size_t limit) {
  Builder records;
  for (std::size_t index = 0; index < std::min(limit, state.diagnosticBuffer.size()); ++index) {
    records.word(state.diagnosticBuffer[index]).bytes({0xFF, 0x68}).word(0xC700).word(index).dword(0x08147714);
    records.append(state.clock);
  }
  return {20, records};
}

// `index` is the number of events wanted from list 0x01A0.
Catalogue catalogueOf(const State& state, const Partner& partner, std::uint16_t index) {
  Catalogue lists;
  addIdentification(lists);
  addResources(lists, state);
  addCondition(lists, state, partner);
  lists[{0x00A0, 0}] = diagnosticEvents(state, state.diagnosticBuffer.size());
  lists[{0x01A0, index}] = diagnosticEvents(state, index);

  std::set<std::uint16_t> ids{0x0000};
  for (const auto& [key, list] : state.szl) {
    if (list) {
      lists[key] = *list;
    } else {
      lists.erase(key);
    }
  }
  for (const auto& [key, list] : lists) {
    ids.insert(key.first);
  }
  if (!state.szl.contains({0x0000, 0})) {
    Builder records;
    for (const std::uint16_t id : ids) {
      records.word(id);
    }
    lists[{0x0000, 0}] = {2, records};
  }
  return lists;
}

}  // namespace

void readSzl(Exchange& exchange) {
  const View wanted = exchange.request.payload();
  if (wanted.empty()) {
    exchange.answerNextPart();
    return;
  }
  const std::uint16_t id = wordAt(wanted, 0);
  const std::uint16_t index = wordAt(wanted, 2);
  const Catalogue lists = catalogueOf(exchange.state, exchange.partner, index);
  const auto found = lists.find({id, index});
  if (found == lists.end()) {
    const bool idKnown = std::any_of(lists.begin(), lists.end(), [&](auto& list) { return list.first.first == id; });
    exchange.refuse(idKnown ? error::kNoSuchIndex : error::kNoSuchList);
    return;
  }
  const Szl& list = found->second;
  exchange.answerInParts(
      words({id, index, list.recordLength, list.records.size() / list.recordLength}).append(list.records),
      exchange.partner.pduSize - kUserdataOverhead);
}

}  // namespace tq4::sim
