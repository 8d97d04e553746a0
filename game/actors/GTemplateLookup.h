#pragma once

#include "engine/core/NameId.h"

namespace korvix {
class BaseNode;
class TemplateCollectionNode;
} // namespace korvix

namespace quellbay {

// The template collection of the node's owner scene manager; null without.
korvix::TemplateCollectionNode* getSceneTemplates(const korvix::BaseNode& node);

// The template of that name in the template collection of the node's owner
// scene manager; null without a manager, a collection or such a template.
korvix::BaseNode* findSceneTemplate(const korvix::BaseNode& node, korvix::NameId name);

} // namespace quellbay
