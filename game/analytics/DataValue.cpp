/*
 * Each value type writes itself to the game log as a fixed label plus its text; the engine's
 * formatters spell doubles and booleans, std::to_string the integers.
 */
#include "game/analytics/DataValue.h"

#include "engine/math/Format.h"
#include "game/monetization/GameLog.h"

namespace fl {

void IntValue::PrintValue() const { Debugger::GameLog::Log("Integer Value: " + std::to_string(value)); }
void DoubleValue::PrintValue() const { Debugger::GameLog::Log("Double Value: " + FormatNumber(value)); }
void StringValue::PrintValue() const { Debugger::GameLog::Log("String Value: " + value); }
void BooleanValue::PrintValue() const { Debugger::GameLog::Log("Boolean Value: " + FormatBool(value)); }

}  // namespace fl
