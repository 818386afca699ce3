// The council's default rules of a vote's decision on the voting page: stored in their text form
// once they parse, refused with their fault otherwise.
#include "common/string_table.h"
#include "rules/meeting/decision_rules.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"
#include "windows/config/configure_rules.h"

namespace murmex {

void ConfigureRules::ApplyDecisionRules(ConfigureForm& form) {
  if (Changed(ConfigureField::MajorityRule)) {
    const RuleParse<MajorityRule> parsed = ParseMajorityRule(form.majorityRule);
    if (parsed.rule) {
      program_.MajorityRule = MajorityRuleText(*parsed.rule);
      store_.WriteStringSetting(QStringLiteral("MajorityRule"), program_.MajorityRule);
    } else {
      Refuse(Str(22529).arg(form.majorityRule.trimmed(), parsed.fault, program_.MajorityRule));
    }
    form.majorityRule = program_.MajorityRule;
  }
  if (Changed(ConfigureField::QuorumRule)) {
    const RuleParse<std::optional<QuorumRule>> parsed = ParseQuorumRule(form.quorumRule);
    if (parsed.rule) {
      program_.QuorumRule = QuorumRuleText(*parsed.rule);
      store_.WriteStringSetting(QStringLiteral("QuorumRule"), program_.QuorumRule);
    } else {
      Refuse(Str(22529).arg(form.quorumRule.trimmed(), parsed.fault, program_.QuorumRule));
    }
    form.quorumRule = program_.QuorumRule;
  }
}

}  // namespace murmex
