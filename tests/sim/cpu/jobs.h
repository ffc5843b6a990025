// Test jobs: variable status, variable control and block status. They push their result at a trigger point.
#pragma once

#include "sim/cpu/services.h"

namespace tq4::sim {

// Subfunctions.
constexpr std::uint8_t kBlockStatus = 0x01;
constexpr std::uint8_t kVariableStatus = 0x02;
constexpr std::uint8_t kVariableControl = 0x08;
constexpr std::uint8_t kNewBlockStatus = 0x13;

// The payload of every programmer command: two lengths, then the two parts that they measure.
struct Order {
  explicit Order(View payload);

  View parameter;
  View data;
};

// The payload of a result, likewise.
Buffer jobResult(View data);

void startJob(Exchange& exchange);
void enableJob(Exchange& exchange);
void disableJob(Exchange& exchange);
void deleteJobs(Exchange& exchange);
void listJobs(Exchange& exchange);

// One trigger point: the pushes of the jobs that wait for it.
std::vector<Buffer> runArmedJobs(State& state, Partner& partner);

// job_operands.cpp: an operand is six bytes, area and width, repetitions or bit number, DB, address.
constexpr std::size_t kOperandSize = 6;
void appendOperandValue(Builder& result, State& state, View operand);
Buffer variableStatus(State& state, const Order& order);
Buffer variableControl(State& state, const Order& order);

// block_status.cpp
// The types of the two open blocks, then their numbers.
Buffer dbRegisters(const Registers& registers);
BlockId watchedBlock(const Order& order);
Buffer blockStatus(State& state, const Order& order, bool newForm);

}  // namespace tq4::sim
