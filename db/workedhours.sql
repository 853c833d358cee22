/*
  The hours of a worker of this month and of the previous one, read by the order dates
  kept on the jobs (jobdates.sql). Run after jobdates.sql when a database is
  made, and by the start-up upgrade once every job has its date.
*/

SET TERM ^ ;

/* Hours of the jobs of the worker (WORKER_JOBS.HOURS) on orders whose date lies in
   the current calendar month (CURMONTHHOURS) and in the previous one
   (LASTMONTHHOURS). All jobs count, closed order or not, 0 when none. */
CREATE OR ALTER PROCEDURE GETWORKEDHOURS (WORKER_ID INTEGER)
RETURNS (CURMONTHHOURS NUMERIC(18,4), LASTMONTHHOURS NUMERIC(18,4))
AS
  DECLARE VARIABLE CUR_START DATE;
  DECLARE VARIABLE NEXT_START DATE;
  DECLARE VARIABLE PREV_START DATE;
BEGIN
  CUR_START = CURRENT_DATE - EXTRACT(DAY FROM CURRENT_DATE) + 1;
  NEXT_START = DATEADD(1 MONTH TO CUR_START);
  PREV_START = DATEADD(-1 MONTH TO CUR_START);
  SELECT SUM(CASE WHEN J.JOB_DATE >= :CUR_START THEN J.HOURS END),
         SUM(CASE WHEN J.JOB_DATE < :CUR_START THEN J.HOURS END)
    FROM WORKER_JOBS J
   WHERE J.WORKER_ID = :WORKER_ID
     AND J.JOB_DATE >= :PREV_START
     AND J.JOB_DATE < :NEXT_START
    INTO :CURMONTHHOURS, :LASTMONTHHOURS;
  CURMONTHHOURS = COALESCE(CURMONTHHOURS, 0);
  LASTMONTHHOURS = COALESCE(LASTMONTHHOURS, 0);
  SUSPEND;
END^

SET TERM ; ^
