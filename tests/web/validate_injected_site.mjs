// Injects the menu of each newer template into a copy of the site fixture and validates every
// page with html-validate (its recommended rules, .htmlvalidate.json beside this file): each page
// that passes with empty markers must still pass with the menu in it.
//
// Usage: node validate_injected_site.mjs PATH/TO/larkspan-gen PATH/TO/fixture
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { FileSystemConfigLoader, HtmlValidate } from "html-validate";

const here = dirname(fileURLToPath(import.meta.url));
const [generator, fixture] = process.argv.slice(2);
if (!generator || !fixture) {
  console.error("usage: node validate_injected_site.mjs LARKSPAN_GEN FIXTURE_DIR");
  process.exit(2);
}

const work = mkdtempSync(join(tmpdir(), "larkspan-site-validate-"));
cpSync(fixture, work, { recursive: true });
const pages = readdirSync(join(work, "site"), { recursive: true })
  .filter((name) => name.endsWith(".html"))
  .sort()
  .map((name) => join(work, "site", name));

const validator = new HtmlValidate(new FileSystemConfigLoader());
// Named inside this folder so that the configuration beside this file applies.
async function errorsOf(page) {
  const name = join(here, `site-${relative(join(work, "site"), page).replaceAll("/", "-")}`);
  const report = await validator.validateString(readFileSync(page, "utf8"), name);
  return report.results.flatMap((result) => result.messages).filter((m) => m.severity === 2);
}

let passed = 0;
let failed = 0;
const validBefore = [];
for (const page of pages) {
  if ((await errorsOf(page)).length === 0) {
    validBefore.push(page);
  }
}
// A control: the fixture holds valid pages and at least one the validator refuses (a byte-order
// mark), or the comparison proves nothing.
if (validBefore.length === 0 || validBefore.length === pages.length) {
  ++failed;
  console.log(`FAIL control: ${validBefore.length} of ${pages.length} fixture pages are valid`);
}

for (const template of ["navbar", "dropdown", "jumpmenu"]) {
  execFileSync(generator, [template, "--project", join(work, "menu.larkspan.json"), "--inject", ...pages]);
  for (const page of validBefore) {
    const name = `${template} ${relative(work, page)}`;
    const errors = await errorsOf(page);
    if (!readFileSync(page, "utf8").includes(`class="${template}`)) {
      errors.push({ line: 0, column: 0, ruleId: "injection", message: "no menu injected" });
    }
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
rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
