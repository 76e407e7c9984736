// Validates the whole page of every newer template for every case project with html-validate
// (its recommended rules, .htmlvalidate.json beside this file): larkspan-gen writes each page
// to a pipe and the validator reads it from there.
//
// Usage: node validate_pages.mjs PATH/TO/larkspan-gen
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { FileSystemConfigLoader, HtmlValidate } from "html-validate";

const here = dirname(fileURLToPath(import.meta.url));
const generator = process.argv[2];
const templates = ["navbar", "dropdown", "jumpmenu"];
const cases = readdirSync(join(here, "cases")).filter((name) => name.endsWith(".json")).sort();
if (!generator || cases.length === 0) {
  console.error("usage: node validate_pages.mjs LARKSPAN_GEN (with case projects in cases/)");
  process.exit(2);
}

const validator = new HtmlValidate(new FileSystemConfigLoader());
let passed = 0;
let failed = 0;
for (const template of templates) {
  for (const projectFile of cases) {
    const name = `${template}/${projectFile.replace(/\.json$/, "")}`;
    const page = execFileSync(generator, [template, "--project", join(here, "cases", projectFile)], {
      encoding: "utf8",
      maxBuffer: 64 << 20,
    });
    // Named inside this folder so that the configuration beside this file applies.
    const report = await validator.validateString(page, join(here, `${name.replace("/", "-")}.html`));
    const errors = report.results.flatMap((result) => result.messages).filter((m) => m.severity === 2);
    if (errors.length === 0) {
      ++passed;
      console.log(`ok   ${name}`);
      continue;
    }
    ++failed;
    console.log(`FAIL ${name}`);
    for (const error of errors) {
      console.log(`  ${error.line}:${error.column} ${error.ruleId}: ${error.message}`);
    }
  }
}
// A control: the original horizontal page (XHTML 1.0 Transitional with trailing blanks) must be
// refused, or the validator is not checking anything.
const control = execFileSync(generator, ["horizontal"], { encoding: "utf8" });
const controlReport = await validator.validateString(control, join(here, "control.html"));
if (controlReport.valid) {
  ++failed;
  console.log("FAIL control: the validator accepted the original horizontal page");
} else {
  ++passed;
  console.log(`ok   control: the original horizontal page is refused (${controlReport.errorCount} errors)`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
