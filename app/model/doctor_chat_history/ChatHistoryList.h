#pragma once

#include "model/chat_model/ChatHistoryList.h"

namespace doctor_chat_history {
// A message of the doctor console: the same keys and kinds as the patient
// chat's message, so one record serves both.
using ChatHistoryList = chat_model::ChatHistoryList;
} // namespace doctor_chat_history
