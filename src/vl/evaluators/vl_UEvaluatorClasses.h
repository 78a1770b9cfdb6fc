// vl_UEvaluatorClasses: the start-up registration of the evaluator layer's classes.
#pragma once

// Enters the class nodes of the operand thing and its attribute. Called once at start-up,
// before any document is read.
void vl_RegisterEvaluatorClasses();
