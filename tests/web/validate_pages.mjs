// Validates the whole page of every template that writes an HTML5 page, for every case project,
// with html-validate (its recommended rules, .htmlvalidate.json beside this file): larkspan-gen
// writes each page to a pipe and the validator reads it from there. The templates are the ones
// larkspan-gen lists whose page starts with the HTML5 doctype; the others must be XHTML 1.0.
//
// Usage: node validate_pages.mjs PATH/TO/larkspan-gen
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { FileSystemConfigLoader, HtmlValidate } from "html-validate";

const here = dirname(fileURLToPath(import.meta.url));
const generator = process.argv[2];
const cases = readdirSync(join(here, "cases")).filter((name) => name.endsWith(".json")).sort();
if (!generator || cases.length === 0) {
  console.error("usage: node validate_pages.mjs LARKSPAN_GEN (with case projects in cases/)");
  process.exit(2);
}

const kHtml5Doctype = "<!DOCTYPE html>\r\n";
const kXhtmlDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0";
const allTemplates = execFileSync(generator, ["--list-templates"], { encoding: "utf8" })
  .split("\n")
  .filter((id) => id !== "");
const templates = allTemplates.filter((id) =>
  execFileSync(generator, [id], { encoding: "utf8" }).startsWith(kHtml5Doctype),
);

const validator = new HtmlValidate(new FileSystemConfigLoader());
let passed = 0;
let failed = 0;
// Every template writes one of the two kinds of page, and some write HTML5 ones.
for (const id of allTemplates.filter((id) => !templates.includes(id))) {
  const start = execFileSync(generator, [id], { encoding: "utf8" });
  if (start.replace(/^\s+/, "").startsWith(kXhtmlDoctype)) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAIL ${id}: its page is neither HTML5 nor XHTML 1.0`);
  }
}
if (templates.length === 0) {
  ++failed;
  console.log("FAIL no template writes an HTML5 page");
}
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
